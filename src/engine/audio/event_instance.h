#pragma once
// Handles into the audio system: an event instance (one playing copy of an
// event) and a bus. Both are small values; a default one is invalid and every
// call on an invalid handle does nothing. Handles must not outlive their
// AudioSystem.
#include <cstdint>
#include <string>
#include <string_view>

namespace engine::audio {

class AudioSystem;

enum class PlaybackState {
    Playing,
    Starting,  // started; plays from the next audio update
    Stopping,  // fading out
    Stopped,
};
const char* ToString(PlaybackState state);

enum class StopMode { AllowFadeOut, Immediate };

class EventInstance {
public:
    EventInstance() = default;

    // False once released and finished (or never created).
    bool IsValid() const;
    // Starts, or restarts when already playing.
    void Start();
    void Stop(StopMode mode = StopMode::AllowFadeOut);
    // Frees the instance as soon as it is stopped: a playing one plays to its
    // end (or its fade-out) first. The handle stays valid until then.
    void Release();
    PlaybackState GetPlaybackState() const;  // Stopped when invalid

    void SetParameter(std::string_view name, float value);
    float GetParameter(std::string_view name) const;  // 0 when never set
    // "" when invalid.
    const std::string& EventPath() const;

    bool operator==(const EventInstance&) const = default;

private:
    friend class AudioSystem;
    EventInstance(AudioSystem* system, std::uint32_t index, std::uint32_t generation)
        : system_(system), index_(index), generation_(generation) {}

    AudioSystem* system_ = nullptr;
    std::uint32_t index_ = 0;
    std::uint32_t generation_ = 0;
};

class Bus {
public:
    Bus() = default;
    bool IsValid() const { return system_ != nullptr; }
    // Clamped to 0..1. A child bus is heard at its volume times its parents'.
    void SetVolume(float volume);
    float GetVolume() const;  // 0 when invalid
    const std::string& Path() const;

    bool operator==(const Bus&) const = default;

private:
    friend class AudioSystem;
    Bus(AudioSystem* system, std::uint32_t index) : system_(system), index_(index) {}

    AudioSystem* system_ = nullptr;
    std::uint32_t index_ = 0;
};

}  // namespace engine::audio
