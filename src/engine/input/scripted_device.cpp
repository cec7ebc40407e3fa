#include "engine/input/scripted_device.h"

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace engine::input {

bool ScriptedDevice::LoadFile(const std::string& path) {
    auto text = files::ReadText(path);
    if (!text) {
        log::Error("input: cannot read replay file '" + path + "'");
        SetScript({});
        return false;
    }
    SetScript(ParseReplay(*text, path));
    log::Info("input: replay '" + path + "': " + std::to_string(script_.events.size()) + " events, " +
              std::to_string(script_.checkpoints.size()) + " checkpoints, " +
              std::to_string(script_.errors.size()) + " bad lines skipped");
    return true;
}

void ScriptedDevice::SetScript(ReplayScript script) {
    script_ = std::move(script);
    next_ = 0;
}

std::span<const ScriptedEvent> ScriptedDevice::TakeDue(std::uint64_t frame) {
    size_t begin = next_;
    while (next_ < script_.events.size() && script_.events[next_].frame <= frame) ++next_;
    return {script_.events.data() + begin, next_ - begin};
}

}  // namespace engine::input
