#pragma once
// The silent backend for headless runs and tests. It keeps time like a real
// device (a WAV ends after its length; other files last one second) and
// records every start, volume change, stop and natural end, so tests can
// assert on what would have been heard.
#include <string>
#include <vector>

#include "engine/audio/backend.h"

namespace engine::audio {

enum class AudioAction { Play, Volume, Stop, End };
const char* ToString(AudioAction action);

struct AudioLogEntry {
    std::string event;  // the label given to Play: the event path
    std::string file;
    AudioAction action;
    float volume;  // effective volume at that moment
};

struct PlayingVoice {
    std::string event;
    std::string file;
    float volume;
    bool loop;
};

class NullBackend : public Backend {
public:
    // Oldest entries are dropped past this many, so long replays stay small.
    static constexpr size_t kLogLimit = 20000;
    // Length given to files that are not WAV.
    static constexpr double kUnknownLengthSeconds = 1.0;

    std::string_view Name() const override { return "null"; }
    SoundId LoadSound(const std::string& path) override;
    Voice Play(SoundId sound, bool loop, float volume, std::string_view label) override;
    void SetVolume(Voice voice, float volume) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void Update(float unscaledDt) override;

    const std::vector<AudioLogEntry>& Log() const { return log_; }
    void ClearLog() { log_.clear(); }
    // Off: nothing is logged (benchmarks that count the allocations of the
    // sounds' callers, not of this log). On by default.
    void SetLogging(bool on) { logging_ = on; }
    // Entries for one event path and action, in order.
    std::vector<AudioLogEntry> Entries(std::string_view event, AudioAction action) const;
    // What plays now, in voice order.
    std::vector<PlayingVoice> Playing() const;
    size_t PlayingCount() const;
    double SoundLength(SoundId sound) const;

private:
    struct Sound {
        std::string path;
        double seconds;
    };
    struct VoiceState {
        std::uint32_t serial = 0;
        bool playing = false;
        bool loop = false;
        SoundId sound = kNoSound;
        float volume = 0;
        double elapsed = 0;
        std::string label;
    };

    const VoiceState* Find(Voice voice) const;
    VoiceState* Find(Voice voice);
    void Record(const VoiceState& v, AudioAction action);

    std::vector<Sound> sounds_;
    std::vector<VoiceState> voices_;
    std::uint32_t nextSerial_ = 1;
    bool logging_ = true;
    std::vector<AudioLogEntry> log_;
};

}  // namespace engine::audio
