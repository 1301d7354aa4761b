/*
 * Stands in for an audio engine by keeping its state and a log of the calls, without playing
 * sound. Each accepted call first changes the state (music, volumes, playing effects, preloaded
 * files) and then goes through add, which stores a timed record and tells the observer. Refused
 * arguments change nothing and leave no record. Effects have no end of their own here: they count
 * as playing until they are stopped.
 */
#include "petal/doubles/audio_recorder.h"

#include "audio/audio_checks.h"
#include "petal/log.h"

namespace petal {

const char* audioOperationName(AudioOperation operation) {
    switch (operation) {
        case AudioOperation::PlayMusic:
            return "playMusic";
        case AudioOperation::StopMusic:
            return "stopMusic";
        case AudioOperation::SetMusicVolume:
            return "setMusicVolume";
        case AudioOperation::SetEffectsVolume:
            return "setEffectsVolume";
        case AudioOperation::PlayEffect:
            return "playEffect";
        case AudioOperation::StopEffect:
            return "stopEffect";
        case AudioOperation::StopAllEffects:
            return "stopAllEffects";
        case AudioOperation::PreloadEffect:
            return "preloadEffect";
    }
    return "unknown";
}

AudioRecorder::AudioRecorder(Clock clock) : clock_(std::move(clock)) {}

// Returns the previous observer so that a caller can put it back later.
AudioRecorder::Observer AudioRecorder::setObserver(Observer observer) {
    Observer old = std::move(observer_);
    observer_ = std::move(observer);
    return old;
}

void AudioRecorder::setRecordLimit(size_t limit) {
    // A limit of 0 becomes 1, which keeps recordLimit_ - 1 in add from wrapping.
    recordLimit_ = limit > 0 ? limit : 1;
    // The list may grow to twice the limit before it is cut, here as in add.
    if (records_.size() > 2 * recordLimit_) {
        records_.erase(records_.begin(), records_.end() - static_cast<ptrdiff_t>(recordLimit_));
    }
}

void AudioRecorder::add(AudioOperation operation, std::string_view file, float volume, unsigned id,
                        bool loop) {
    AudioRecord record;
    // Without a clock, records carry time 0.
    record.time = clock_ ? clock_() : 0.0;
    record.operation = operation;
    record.file = std::string(file);
    record.volume = volume;
    record.id = id;
    record.loop = loop;
    // Cutting a whole batch keeps adding cheap. With a limit of 100, the add that finds 200
    // records keeps the newest 99 and appends its own, which leaves 100.
    if (records_.size() >= 2 * recordLimit_) {
        records_.erase(records_.begin(), records_.end() - static_cast<ptrdiff_t>(recordLimit_ - 1));
    }
    records_.push_back(record);
    // Counts the records that were cut from the list too.
    ++recordCount_;
    if (observer_) {
        observer_(record);  // the local copy: the observer may add records
    }
}

void AudioRecorder::playMusic(std::string_view file, bool loop) {
    if (!detail::checkAudioFile("playMusic", file)) {
        return;
    }
    // The state is set before add, so an observer that looks at the recorder sees the music as
    // playing.
    musicFile_ = std::string(file);
    musicPlaying_ = true;
    musicLooping_ = loop;
    // Music has no effect id, so its records carry 0.
    add(AudioOperation::PlayMusic, file, musicVolume_, 0, loop);
}

void AudioRecorder::stopMusic() {
    // The file name and the loop flag of the last music stay as they were.
    musicPlaying_ = false;
    add(AudioOperation::StopMusic, {}, musicVolume_, 0, false);
}

void AudioRecorder::setMusicVolume(float volume) {
    if (!detail::checkAudioVolume("setMusicVolume", volume)) {
        return;
    }
    musicVolume_ = volume;
    add(AudioOperation::SetMusicVolume, {}, volume, 0, false);
}

void AudioRecorder::setEffectsVolume(float volume) {
    if (!detail::checkAudioVolume("setEffectsVolume", volume)) {
        return;
    }
    effectsVolume_ = volume;
    add(AudioOperation::SetEffectsVolume, {}, volume, 0, false);
}

unsigned AudioRecorder::playEffect(std::string_view file, bool loop) {
    if (!detail::checkAudioFile("playEffect", file)) {
        return 0;
    }
    // Skip ids still playing after a wrap of the counter.
    do {
        // If the counter wraps to 1 while effects 1 and 2 still play, the new effect gets 3.
        lastId_ = detail::nextEffectId(lastId_);
    } while (effects_.contains(lastId_));
    effects_[lastId_] = Effect{std::string(file), loop};
    add(AudioOperation::PlayEffect, file, effectsVolume_, lastId_, loop);
    return lastId_;
}

void AudioRecorder::stopEffect(unsigned id) {
    if (id == 0) {
        logWarning("petal.audio", "stopEffect: refusing id 0 (no effect has it)");
        return;
    }
    // An id that is not playing erases nothing, yet the call is still recorded.
    effects_.erase(id);
    add(AudioOperation::StopEffect, {}, effectsVolume_, id, false);
}

void AudioRecorder::stopAllEffects() {
    // lastId_ is kept, so new effects go on counting instead of starting again at 1.
    effects_.clear();
    add(AudioOperation::StopAllEffects, {}, effectsVolume_, 0, false);
}

void AudioRecorder::preloadEffect(std::string_view file) {
    if (!detail::checkAudioFile("preloadEffect", file)) {
        return;
    }
    // A file preloaded twice is held once but leaves two records.
    preloaded_.insert(std::string(file));
    add(AudioOperation::PreloadEffect, file, effectsVolume_, 0, false);
}

std::string AudioRecorder::effectFile(unsigned id) const {
    const auto found = effects_.find(id);
    // An unknown or stopped id gives an empty string.
    return found != effects_.end() ? found->second.file : std::string();
}

std::vector<unsigned> AudioRecorder::playingEffects() const {
    std::vector<unsigned> ids;
    ids.reserve(effects_.size());
    for (const auto& [id, effect] : effects_) {
        ids.push_back(id);
    }
    return ids;
}

}  // namespace petal
