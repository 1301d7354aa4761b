/*
 * Plays the game's music and effects through SDL_mixer and reports the operations to an optional
 * observer. The constructor sets open_ only once the whole device setup has worked; without it the
 * engine still keeps volumes, hands out effect ids and reports, but makes no sound. Music is one
 * streamed track backed by musicBytes_, while effects are decoded once into chunks_ and reused.
 * channelIds_ links the ids given to callers with mixer channels, and the stop and query methods
 * search it.
 */
#include "desktop/audio_sdl.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <unistd.h>

#include <cmath>
#include <cstdio>

#include "petal/file_utils.h"
#include "petal/log.h"

namespace runner {
namespace {

constexpr const char* kTag = "petal.audio";
constexpr int kSampleRate = 44100;
constexpr int kChunkBytes = 1024;

bool refusedFile(const char* call, std::string_view file) {
    if (file.empty()) {
        petal::logWarning(kTag, "%s: refused an empty file name", call);
        return true;
    }
    return false;
}

bool refusedVolume(const char* call, float volume) {
    // Only NaN is refused here; values out of range are accepted and clamped later by mixerVolume.
    if (std::isnan(volume)) {
        petal::logWarning(kTag, "%s: refused a volume that is not a number", call);
        return true;
    }
    return false;
}

// Holds back what the sound libraries write on standard error while SDL looks for a device
// (ALSA writes eight lines of its own when there is no sound card): written out after all when
// the step worked, dropped when it failed, as one log line then says the game plays silently.
class HeldStderr {
  public:
    HeldStderr() {
        // Text written earlier must reach the real standard error before the descriptor is
        // switched.
        std::fflush(stderr);
        held_ = std::tmpfile();
        // A saved_ of -1 means nothing is being held, so when the temporary file or the copy
        // cannot be made, output flows as usual and release does nothing.
        saved_ = held_ != nullptr ? ::dup(STDERR_FILENO) : -1;
        if (saved_ >= 0 && ::dup2(::fileno(held_), STDERR_FILENO) < 0) {
            ::close(saved_);
            saved_ = -1;
        }
    }
    ~HeldStderr() {
        // Does nothing if release was already called; otherwise the held text is written out. It
        // must run before the file it reads is closed.
        release(true);
        if (held_ != nullptr) {
            std::fclose(held_);
        }
    }
    HeldStderr(const HeldStderr&) = delete;
    HeldStderr& operator=(const HeldStderr&) = delete;

    // Puts standard error back, writing out what was held when `keep`.
    void release(bool keep) {
        if (saved_ < 0) {
            return;
        }
        // Pushes buffered text into the temporary file while the descriptor still points there;
        // later it would land on the real standard error.
        std::fflush(stderr);
        ::dup2(saved_, STDERR_FILENO);
        ::close(saved_);
        saved_ = -1;
        if (!keep) {
            return;
        }
        // The writes left the file position at the end, so reading has to start over.
        std::rewind(held_);
        char buffer[4096];
        for (size_t n; (n = std::fread(buffer, 1, sizeof buffer, held_)) > 0;) {
            std::fwrite(buffer, 1, n, stderr);
        }
    }

  private:
    std::FILE* held_ = nullptr;
    int saved_ = -1;
};

}  // namespace

SdlAudioEngine::SdlAudioEngine(TimeSource time) : time_(std::move(time)) {
    HeldStderr starting;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        // Released before the warning, so that a log writing to standard error is not held back
        // with the rest.
        starting.release(false);
        petal::logWarning(kTag, "no sound device: the game plays silently (%s)", SDL_GetError());
        return;
    }
    starting.release(true);
    if ((Mix_Init(MIX_INIT_OGG) & MIX_INIT_OGG) == 0) {
        // A missing decoder is only reported; the device is still opened.
        petal::logWarning(kTag, "no Ogg Vorbis decoder: %s", Mix_GetError());
    }
    // A second holder is needed because a released one does not capture again.
    HeldStderr opening;
    if (Mix_OpenAudio(kSampleRate, MIX_DEFAULT_FORMAT, 2, kChunkBytes) != 0) {
        opening.release(false);
        petal::logWarning(kTag, "no sound device: the game plays silently (%s)", Mix_GetError());
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    opening.release(true);
    open_ = true;
    Mix_AllocateChannels(kChannels);
    // One slot for each mixer channel, where 0 means that no effect id is assigned.
    channelIds_.assign(kChannels, 0);
    Mix_VolumeMusic(mixerVolume(musicVolume_));
    Mix_Volume(-1, mixerVolume(effectsVolume_));
}

SdlAudioEngine::~SdlAudioEngine() {
    // When setup failed, the constructor has already undone its own steps.
    if (!open_) {
        return;
    }
    // Playback stops first, then the sounds are freed, and only then does the mixer close, so
    // nothing is freed while it is playing.
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    if (music_ != nullptr) {
        Mix_FreeMusic(music_);
    }
    for (auto& [file, chunk] : chunks_) {
        Mix_FreeChunk(chunk);
    }
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

int SdlAudioEngine::mixerVolume(float volume) {
    // Written as a negation so that NaN also gives 0, along with zero and negative volumes. Above
    // that, 0.5 gives 64 of the mixer's 128, and 1.5 is clamped to 128.
    if (!(volume > 0.0f)) {
        return 0;
    }
    const float clamped = volume < 1.0f ? volume : 1.0f;
    return static_cast<int>(std::lround(clamped * MIX_MAX_VOLUME));
}

void SdlAudioEngine::record(petal::AudioOperation operation, std::string_view file, float volume,
                            unsigned id, bool loop) {
    if (!observer_) {
        return;
    }
    observer_({.time = time_ ? time_() : 0.0,
               .operation = operation,
               .file = std::string(file),
               .volume = volume,
               .id = id,
               .loop = loop});
}

void SdlAudioEngine::playMusic(std::string_view file, bool loop) {
    if (refusedFile("playMusic", file)) {
        return;
    }
    // Reported before the device and file checks, so the observer sees the same request with or
    // without sound, even for a missing file.
    record(petal::AudioOperation::PlayMusic, file, musicVolume_, 0, loop);
    if (!open_) {
        return;
    }
    // The old track must be halted and freed before musicBytes_ is replaced, because the mixer
    // streams from that memory without copying it.
    Mix_HaltMusic();
    if (music_ != nullptr) {
        Mix_FreeMusic(music_);
        music_ = nullptr;
    }
    const std::string name(file);
    const petal::FileUtils& files = petal::FileUtils::shared();
    if (!files.exists(name)) {
        petal::logWarning(kTag, "playMusic: no music file %s", name.c_str());
        return;
    }
    musicBytes_ = files.readBytes(name);
    music_ =
        musicBytes_.empty()
            ? nullptr
            : Mix_LoadMUS_RW(
                  SDL_RWFromConstMem(musicBytes_.data(), static_cast<int>(musicBytes_.size())), 1);
    if (music_ == nullptr) {
        petal::logWarning(kTag, "playMusic: cannot decode %s: %s", name.c_str(), Mix_GetError());
        return;
    }
    // For music the count is the number of plays, so 1 means once; Mix_PlayChannel counts extra
    // repeats, so there 0 means once.
    if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
        petal::logWarning(kTag, "playMusic: %s: %s", name.c_str(), Mix_GetError());
    }
}

void SdlAudioEngine::stopMusic() {
    record(petal::AudioOperation::StopMusic, {}, musicVolume_, 0, false);
    if (open_) {
        Mix_HaltMusic();
    }
}

void SdlAudioEngine::setMusicVolume(float volume) {
    if (refusedVolume("setMusicVolume", volume)) {
        return;
    }
    // The volume is stored and reported unclamped; only the mixer gets the clamped value.
    musicVolume_ = volume;
    record(petal::AudioOperation::SetMusicVolume, {}, volume, 0, false);
    if (open_) {
        Mix_VolumeMusic(mixerVolume(volume));
    }
}

void SdlAudioEngine::setEffectsVolume(float volume) {
    if (refusedVolume("setEffectsVolume", volume)) {
        return;
    }
    effectsVolume_ = volume;
    record(petal::AudioOperation::SetEffectsVolume, {}, volume, 0, false);
    if (open_) {
        Mix_Volume(-1, mixerVolume(volume));
    }
}

Mix_Chunk* SdlAudioEngine::chunkFor(const std::string& file) {
    const auto found = chunks_.find(file);
    if (found != chunks_.end()) {
        return found->second;
    }
    if (unloadable_.contains(file)) {
        return nullptr;
    }
    const petal::FileUtils& files = petal::FileUtils::shared();
    const bool isAsset = files.exists(file);
    // A local buffer is enough here, unlike for music, because Mix_LoadWAV_RW decodes the whole
    // sound into the chunk before returning.
    const std::vector<uint8_t> bytes = isAsset ? files.readBytes(file) : std::vector<uint8_t>();
    Mix_Chunk* chunk =
        bytes.empty()
            ? nullptr
            : Mix_LoadWAV_RW(SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size())), 1);
    if (chunk == nullptr) {
        petal::logWarning(kTag, "no sound effect %s: %s", file.c_str(),
                          !isAsset        ? "no such asset"
                          : bytes.empty() ? "cannot be read"
                                          : Mix_GetError());
        // Remembering the failure means the file is neither read nor warned about again on later
        // calls.
        unloadable_.insert(file);
        return nullptr;
    }
    chunks_.emplace(file, chunk);
    return chunk;
}

unsigned SdlAudioEngine::playEffect(std::string_view file, bool loop) {
    if (refusedFile("playEffect", file)) {
        return 0;
    }
    if (!open_) {
        // Without a device the file is not looked up, so even a missing one gets an id and a
        // report. With a device, an effect that cannot start returns 0 and is not reported.
        record(petal::AudioOperation::PlayEffect, file, effectsVolume_, ++lastId_, loop);
        return lastId_;
    }
    Mix_Chunk* chunk = chunkFor(std::string(file));
    if (chunk == nullptr) {
        return 0;
    }
    const int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel < 0 || channel >= static_cast<int>(channelIds_.size())) {
        petal::logDebug(kTag, "playEffect %.*s: no free channel", static_cast<int>(file.size()),
                        file.data());
        return 0;
    }
    // Replaces the id of whatever last used this channel. If effect 3 has ended on channel 0 and
    // effect 9 takes it over, stopEffect(3) finds nothing and leaves 9 playing.
    channelIds_[static_cast<size_t>(channel)] = ++lastId_;
    record(petal::AudioOperation::PlayEffect, file, effectsVolume_, lastId_, loop);
    return lastId_;
}

void SdlAudioEngine::stopEffect(unsigned id) {
    // Zero marks an unassigned channel, so searching for it would match those slots.
    if (id == 0) {
        petal::logWarning(kTag, "stopEffect: refused id 0");
        return;
    }
    record(petal::AudioOperation::StopEffect, {}, effectsVolume_, id, false);
    for (size_t channel = 0; channel < channelIds_.size(); ++channel) {
        if (channelIds_[channel] == id) {
            Mix_HaltChannel(static_cast<int>(channel));
            channelIds_[channel] = 0;
        }
    }
}

void SdlAudioEngine::stopAllEffects() {
    record(petal::AudioOperation::StopAllEffects, {}, effectsVolume_, 0, false);
    if (open_) {
        Mix_HaltChannel(-1);
        channelIds_.assign(channelIds_.size(), 0);
    }
}

void SdlAudioEngine::preloadEffect(std::string_view file) {
    if (refusedFile("preloadEffect", file)) {
        return;
    }
    record(petal::AudioOperation::PreloadEffect, file, effectsVolume_, 0, false);
    if (open_) {
        chunkFor(std::string(file));
    }
}

bool SdlAudioEngine::isMusicPlaying() const {
    return open_ && Mix_PlayingMusic() != 0;
}

bool SdlAudioEngine::isEffectPlaying(unsigned id) const {
    for (size_t channel = 0; channel < channelIds_.size(); ++channel) {
        if (id != 0 && channelIds_[channel] == id) {
            // A finished effect keeps its id in the table, so finding it is not enough and the
            // mixer has to be asked.
            return Mix_Playing(static_cast<int>(channel)) != 0;
        }
    }
    return false;
}

int SdlAudioEngine::mixerMusicVolume() const {
    // Passing -1 reads the volume without changing it; a result of -1 means no device is open, as
    // distinct from a volume of 0.
    return open_ ? Mix_VolumeMusic(-1) : -1;
}

int SdlAudioEngine::mixerEffectsVolume() const {
    // The first -1 addresses all channels, for which the mixer returns their average volume.
    return open_ ? Mix_Volume(-1, -1) : -1;
}

}  // namespace runner
