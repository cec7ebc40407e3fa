/*
 * Picks the sound output to play through: the SDL mixer when asked for and its device opens,
 * otherwise the silent backend, so the result is never null.
 */
#include "engine/audio/backend.h"

#include "engine/audio/null_backend.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/base/log.h"

namespace engine::audio {

std::unique_ptr<Backend> CreateBackend(BackendKind kind) {
    if (kind == BackendKind::SdlMixer) {
        std::string error;
        if (auto backend = SdlMixerBackend::Open(&error)) return backend;
        log::Warning("audio: cannot open the sound device (" + error + "); playing silently");
    }
    return std::make_unique<NullBackend>();
}

}  // namespace engine::audio
