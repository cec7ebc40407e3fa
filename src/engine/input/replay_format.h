#pragma once
// The replay file: one frame-stamped raw event per line (see
// docs/input-replay.md). Parsing never throws: a bad line is reported with its
// number, logged and skipped.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input/raw_event.h"

namespace engine::input {

inline constexpr std::string_view kReplayHeader = "# sprout input v1";

struct ScriptedEvent {
    std::uint64_t frame = 0;
    RawEvent event;
    bool operator==(const ScriptedEvent&) const = default;
};

struct ReplayError {
    int line = 0;  // 1-based
    std::string message;
};

struct ReplayScript {
    std::vector<ScriptedEvent> events;  // frames non-decreasing
    std::vector<ReplayError> errors;
};

// `sourceName` only labels the log lines ("replay.txt:12: unknown key 'Zz'").
ReplayScript ParseReplay(std::string_view text, std::string_view sourceName = "input replay");

// The line for one event, without the trailing newline: "12 key down Z".
void AppendReplayLine(std::string& out, std::uint64_t frame, const RawEvent& event);
std::string FormatReplay(const std::vector<ScriptedEvent>& events);  // header + one line each

}  // namespace engine::input
