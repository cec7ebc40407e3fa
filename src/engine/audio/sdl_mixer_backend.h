#pragma once
// Sound through SDL_mixer: one mixer channel per voice, its volume set with
// Mix_Volume. Channels grow on demand up to a limit.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio/backend.h"

struct Mix_Chunk;

namespace engine::audio {

class SdlMixerBackend : public Backend {
public:
    static constexpr int kInitialChannels = 32;
    static constexpr int kMaxChannels = 256;

    // Opens the audio device; nullptr, with `error` set, when it cannot.
    static std::unique_ptr<SdlMixerBackend> Open(std::string* error);
    ~SdlMixerBackend() override;
    SdlMixerBackend(const SdlMixerBackend&) = delete;
    SdlMixerBackend& operator=(const SdlMixerBackend&) = delete;

    std::string_view Name() const override { return "sdl_mixer"; }
    SoundId LoadSound(const std::string& path) override;
    Voice Play(SoundId sound, bool loop, float volume, std::string_view label) override;
    void SetVolume(Voice voice, float volume) override;
    void Stop(Voice voice) override;
    bool IsPlaying(Voice voice) const override;
    void Update(float) override {}

private:
    SdlMixerBackend() = default;
    bool Owns(Voice voice) const;

    std::vector<Mix_Chunk*> chunks_;
    std::unordered_map<std::string, SoundId> byPath_;
    std::vector<std::uint32_t> channelSerial_;  // which voice each channel plays
    std::uint32_t nextSerial_ = 1;
    bool warnedChannels_ = false;
};

}  // namespace engine::audio
