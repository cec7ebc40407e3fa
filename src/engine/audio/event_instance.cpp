/*
 * Forwards calls on the small handles to the state kept in AudioSystem. An EventInstance is
 * resolved afresh on each call, since its instance may have been freed in the meantime; when that
 * fails, setters do nothing and getters return a neutral value. A Bus only checks that it has a
 * system and then indexes the bus list directly.
 */
#include "engine/audio/event_instance.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio_system.h"

namespace engine::audio {
namespace {
// Gives the path getters something lasting to return by reference when the handle is invalid; a
// temporary would dangle.
const std::string kNoPath;
}  // namespace

const char* ToString(PlaybackState state) {
    switch (state) {
        case PlaybackState::Playing: return "playing";
        case PlaybackState::Starting: return "starting";
        case PlaybackState::Stopping: return "stopping";
        case PlaybackState::Stopped: return "stopped";
    }
    return "?";
}

bool EventInstance::IsValid() const { return system_ && system_->Resolve(*this); }

void EventInstance::Start() {
    if (auto* inst = system_ ? system_->Resolve(*this) : nullptr) system_->Start(*inst);
}

void EventInstance::Stop(StopMode mode) {
    if (auto* inst = system_ ? system_->Resolve(*this) : nullptr) system_->Stop(*inst, mode);
}

void EventInstance::Release() {
    // Only sets a mark, so the handle keeps working until the system frees the stopped instance.
    if (auto* inst = system_ ? system_->Resolve(*this) : nullptr) inst->released = true;
}

PlaybackState EventInstance::GetPlaybackState() const {
    const auto* inst = system_ ? system_->Resolve(*this) : nullptr;
    return inst ? inst->state : PlaybackState::Stopped;
}

void EventInstance::SetParameter(std::string_view name, float value) {
    auto* inst = system_ ? system_->Resolve(*this) : nullptr;
    if (!inst) return;
    for (auto& p : inst->parameters) {
        if (p.name == name) {
            p.value = value;
            return;
        }
    }
    inst->parameters.push_back({std::string(name), value});
}

float EventInstance::GetParameter(std::string_view name) const {
    const auto* inst = system_ ? system_->Resolve(*this) : nullptr;
    if (!inst) return 0.0f;
    for (const auto& p : inst->parameters) {
        if (p.name == name) return p.value;
    }
    return 0.0f;
}

const std::string& EventInstance::EventPath() const {
    const auto* inst = system_ ? system_->Resolve(*this) : nullptr;
    return inst ? system_->events_[inst->event].path : kNoPath;
}

void Bus::SetVolume(float volume) {
    // The finite check must come before the clamp, which would pass NaN through; infinity is
    // ignored too, while 1.5 becomes 1.
    if (!system_ || !std::isfinite(volume)) return;
    system_->buses_[index_].volume = std::clamp(volume, 0.0f, 1.0f);
}

float Bus::GetVolume() const { return system_ ? system_->buses_[index_].volume : 0.0f; }

const std::string& Bus::Path() const { return system_ ? system_->buses_[index_].path : kNoPath; }

}  // namespace engine::audio
