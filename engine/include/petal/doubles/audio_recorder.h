// petal/doubles/audio_recorder.h - an audio engine that plays nothing and remembers every call.
//
// Each accepted call appends a record {time, operation, file, volume, id, loop} stamped with the
// injected clock (seconds; 0 without a clock) and is passed to the observer, if any. Refused
// calls (empty file, NaN volume, id 0) are logged and neither recorded nor applied. The records
// kept are bounded, so that a long session does not grow: past twice the record limit the older
// half goes (an observer, such as the headless runner's trace, sees every call as it is made).
//
// It also keeps the state a sound card would have, for tests to query: the music file, whether
// it plays and loops, both volumes, and which effect ids are playing. Effects have no length
// here: an effect plays until stopEffect or stopAllEffects, looping or not.
//
// Used by the headless runner (its trace reads the observer) and by tests. Not thread-safe.
#pragma once

#include <cstddef>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "petal/audio_engine.h"

namespace petal {

/// Which audio call a record stands for.
enum class AudioOperation {
    PlayMusic,
    StopMusic,
    SetMusicVolume,
    SetEffectsVolume,
    PlayEffect,
    StopEffect,
    StopAllEffects,
    PreloadEffect,
};

/// "playMusic", "stopMusic", "setMusicVolume", "setEffectsVolume", "playEffect", "stopEffect",
/// "stopAllEffects" or "preloadEffect".
const char* audioOperationName(AudioOperation operation);

/// One recorded call.
struct AudioRecord {
    /// Clock time of the call, seconds.
    double time = 0.0;
    AudioOperation operation = AudioOperation::PlayMusic;
    /// File played or preloaded; empty for other operations.
    std::string file;
    /// The volume set, or for a play the volume in force (music or effects).
    float volume = 0.0f;
    /// Effect id returned or stopped; 0 for other operations.
    unsigned id = 0;
    /// Loop flag of a play.
    bool loop = false;

    bool operator==(const AudioRecord&) const = default;
};

class AudioRecorder : public AudioEngine {
  public:
    /// Current time in seconds.
    using Clock = std::function<double()>;
    /// Receives each record as it is made.
    using Observer = std::function<void(const AudioRecord& record)>;

    /// A recorder reading time from `clock` (empty: time 0).
    explicit AudioRecorder(Clock clock = {});

    // -- AudioEngine calls: applied to the state below and recorded --

    void playMusic(std::string_view file, bool loop) override;
    void stopMusic() override;
    float musicVolume() const override { return musicVolume_; }
    void setMusicVolume(float volume) override;
    float effectsVolume() const override { return effectsVolume_; }
    void setEffectsVolume(float volume) override;
    unsigned playEffect(std::string_view file, bool loop = false) override;
    void stopEffect(unsigned id) override;
    void stopAllEffects() override;
    void preloadEffect(std::string_view file) override;

    // -- records --

    /// Records kept by default: the newest this many at least.
    static constexpr size_t kDefaultRecordLimit = 4096;

    /// The newest accepted calls, oldest first: every one while there have been at most twice
    /// the record limit, then at least the newest `recordLimit()` and never more than twice that.
    const std::vector<AudioRecord>& records() const { return records_; }
    /// Accepted calls since construction or clearRecords, those no longer kept included.
    size_t recordCount() const { return recordCount_; }
    /// Forgets the records and their count (the state stays).
    void clearRecords() {
        records_.clear();
        recordCount_ = 0;
    }
    /// Sets how many records are kept at least (at least 1; see records()).
    void setRecordLimit(size_t limit);
    size_t recordLimit() const { return recordLimit_; }
    /// Installs `observer` (empty: none). Returns the previous one.
    Observer setObserver(Observer observer);

    // -- state --

    /// File of the last playMusic, kept after stopMusic; empty before any.
    const std::string& musicFile() const { return musicFile_; }
    /// True between playMusic and stopMusic.
    bool isMusicPlaying() const { return musicPlaying_; }
    /// Loop flag of the last playMusic.
    bool isMusicLooping() const { return musicLooping_; }
    /// True while effect `id` plays.
    bool isEffectPlaying(unsigned id) const { return effects_.contains(id); }
    /// File of playing effect `id`; empty when it is not playing.
    std::string effectFile(unsigned id) const;
    /// Ids of the playing effects, ascending.
    std::vector<unsigned> playingEffects() const;
    /// True once `file` has been preloaded.
    bool isPreloaded(const std::string& file) const { return preloaded_.contains(file); }

  private:
    struct Effect {
        std::string file;
        bool loop = false;
    };

    void add(AudioOperation operation, std::string_view file, float volume, unsigned id, bool loop);

    Clock clock_;
    Observer observer_;
    std::vector<AudioRecord> records_;
    size_t recordCount_ = 0;
    size_t recordLimit_ = kDefaultRecordLimit;
    std::string musicFile_;
    bool musicPlaying_ = false;
    bool musicLooping_ = false;
    float musicVolume_ = 1.0f;
    float effectsVolume_ = 1.0f;
    unsigned lastId_ = 0;
    std::map<unsigned, Effect> effects_;
    std::set<std::string> preloaded_;
};

}  // namespace petal
