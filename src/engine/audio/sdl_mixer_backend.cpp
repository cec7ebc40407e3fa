/*
 * Plays sounds through SDL_mixer and hands out voices that pair a channel number with a serial.
 * LoadSound turns a path into an index into chunks_, and Play uses that index to start a sound on
 * a free channel, noting the serial in channelSerial_. SetVolume, Stop and IsPlaying act only
 * while that entry still matches, so an old voice cannot touch a sound that later took its
 * channel. Open must come first: it starts the audio system that the destructor shuts down.
 */
#include "engine/audio/sdl_mixer_backend.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"

namespace engine::audio {
namespace {

// Maps 0..1 onto the mixer's 0..128, so 0.5 gives 64. The clamp matters because Mix_Volume takes a
// negative value as a query and would change nothing.
int MixerVolume(float volume) {
    return static_cast<int>(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME));
}

}  // namespace

std::unique_ptr<SdlMixerBackend> SdlMixerBackend::Open(std::string* error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        if (error) *error = SDL_GetError();
        return nullptr;
    }
    Mix_Init(MIX_INIT_OGG);  // WAV needs nothing; OGG support is optional
    if (Mix_OpenAudio(MIX_DEFAULT_FREQUENCY, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        if (error) *error = Mix_GetError();
        Mix_Quit();
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return nullptr;
    }
    std::unique_ptr<SdlMixerBackend> backend(new SdlMixerBackend());
    // Sized by what the mixer really allocated. Serial 0 marks a channel without a voice, as
    // nextSerial_ starts at 1.
    backend->channelSerial_.assign(static_cast<size_t>(Mix_AllocateChannels(kInitialChannels)), 0);
    log::Info(std::string("audio: SDL_mixer on driver ") + (SDL_GetCurrentAudioDriver() ? SDL_GetCurrentAudioDriver() : "?"));
    return backend;
}

SdlMixerBackend::~SdlMixerBackend() {
    // Playing channels read from the chunks' memory, so they halt before the chunks are freed.
    Mix_HaltChannel(-1);
    for (Mix_Chunk* chunk : chunks_) Mix_FreeChunk(chunk);
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

SoundId SdlMixerBackend::LoadSound(const std::string& path) {
    auto it = byPath_.find(path);
    if (it != byPath_.end()) return it->second;
    Mix_Chunk* chunk = Mix_LoadWAV(path.c_str());
    if (!chunk) {
        log::Warning("audio: cannot load sound " + path + ": " + Mix_GetError());
        return kNoSound;
    }
    // Chunks stay until destruction, so an index remains valid as an id. A failed load is not
    // remembered, and the next request tries the file again.
    chunks_.push_back(chunk);
    const auto id = static_cast<SoundId>(chunks_.size() - 1);
    byPath_.emplace(path, id);
    return id;
}

Voice SdlMixerBackend::Play(SoundId sound, bool loop, float volume, std::string_view label) {
    if (sound < 0 || static_cast<size_t>(sound) >= chunks_.size()) return {};
    int channel = Mix_GroupAvailable(-1);
    if (channel < 0 && static_cast<int>(channelSerial_.size()) < kMaxChannels) {
        // Doubles the pool, 32 to 64 to 128 to 256, and leaves running channels alone.
        const int more = std::min(kMaxChannels, static_cast<int>(channelSerial_.size()) * 2);
        channelSerial_.resize(static_cast<size_t>(Mix_AllocateChannels(more)), 0);
        channel = Mix_GroupAvailable(-1);
    }
    if (channel < 0) {
        if (!warnedChannels_) {
            log::Warning("audio: all " + std::to_string(channelSerial_.size()) + " channels busy; dropped " +
                         std::string(label));
            warnedChannels_ = true;
        }
        return {};
    }
    // Volume first, so the first mixed block is not heard at full volume.
    Mix_Volume(channel, MixerVolume(volume));
    if (Mix_PlayChannel(channel, chunks_[static_cast<size_t>(sound)], loop ? -1 : 0) < 0) {
        log::Warning("audio: cannot play " + std::string(label) + ": " + Mix_GetError());
        return {};
    }
    const std::uint32_t serial = nextSerial_++;
    channelSerial_[static_cast<size_t>(channel)] = serial;
    return {channel, serial};
}

// A sound that ended by itself still owns its channel until Play reuses it, which is why IsPlaying
// also asks the mixer.
bool SdlMixerBackend::Owns(Voice voice) const {
    return voice.slot >= 0 && static_cast<size_t>(voice.slot) < channelSerial_.size() &&
           channelSerial_[static_cast<size_t>(voice.slot)] == voice.serial;
}

void SdlMixerBackend::SetVolume(Voice voice, float volume) {
    if (Owns(voice)) Mix_Volume(voice.slot, MixerVolume(volume));
}

void SdlMixerBackend::Stop(Voice voice) {
    if (!Owns(voice)) return;
    Mix_HaltChannel(voice.slot);
    channelSerial_[static_cast<size_t>(voice.slot)] = 0;
}

bool SdlMixerBackend::IsPlaying(Voice voice) const { return Owns(voice) && Mix_Playing(voice.slot) != 0; }

}  // namespace engine::audio
