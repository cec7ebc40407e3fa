#pragma once
// What the audio system needs from a sound output: load a file, play it on a
// voice at a volume, change the volume, stop it, and tell whether it still
// plays. All calls come from the main thread.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace engine::audio {

using SoundId = int;  // -1: none
inline constexpr SoundId kNoSound = -1;

// A playing sound. The serial tells a voice from a later one on the same slot.
struct Voice {
    int slot = -1;
    std::uint32_t serial = 0;
    bool IsNone() const { return slot < 0; }
};

class Backend {
public:
    virtual ~Backend() = default;
    virtual std::string_view Name() const = 0;

    // Loads a sound file once; kNoSound (with the reason logged) when it cannot.
    virtual SoundId LoadSound(const std::string& path) = 0;
    // Starts a sound at `volume` (0..1). `label` names it in logs (the event
    // path). A none voice when it cannot play.
    virtual Voice Play(SoundId sound, bool loop, float volume, std::string_view label) = 0;
    virtual void SetVolume(Voice voice, float volume) = 0;
    virtual void Stop(Voice voice) = 0;
    // False once the voice ended on its own or was stopped.
    virtual bool IsPlaying(Voice voice) const = 0;
    // Once per frame, before the system reads voice states.
    virtual void Update(float unscaledDt) = 0;
};

enum class BackendKind { Null, SdlMixer };

// SdlMixer falls back to the null backend, with a log line, when the audio
// device cannot be opened.
std::unique_ptr<Backend> CreateBackend(BackendKind kind);

}  // namespace engine::audio
