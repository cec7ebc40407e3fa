#pragma once
// DebugPlus: the game's logging facade. Messages carry a category; one
// process-wide threshold decides which are written to the engine's log (as
// information entries). Long messages are broken into lines of a fixed width
// first, so the device log, which cuts long entries, keeps all of them.
// Messages of the Error category never reach the console but are written to
// the log file (engine::log::WriteFileOnly), whatever the threshold.
#include <string>
#include <string_view>

#include "diagnostics/logging/log_type_game.h"

namespace engine {
class GameObject;
class Component;
}  // namespace engine

namespace diagnostics::logging {

class DebugPlus {
public:
    DebugPlus() = delete;

    // Line width in characters at which long messages are broken.
    static inline int maxWidthString = 110;
    // The least category that is written.
    static inline LogTypeGame currentLogType = LogTypeGame::Gameplay;

    static void Log(std::string_view log, LogTypeGame logType);
    // A message about one object: "<b>" + its name + "</b>: " + log (console
    // rich text). The prefix counts towards line breaking.
    static void Log(std::string_view log, LogTypeGame logType, const engine::GameObject* source);
    static void Log(std::string_view log, LogTypeGame logType, const engine::Component* source);

    static void SetLogType(LogTypeGame logType) { currentLogType = logType; }

    // True when a message of this category would be written: callers that
    // build a message only for the log check this first.
    static bool IsWritten(LogTypeGame logType) {
        return logType != LogTypeGame::Error && static_cast<int>(logType) >= static_cast<int>(currentLogType);
    }

    // The text as it is written: a newline inserted every `width` characters
    // of the growing text (so the first line holds `width` characters and
    // every later full line one less). Newlines already in the text are not
    // counted specially. Characters are code points, never split. A width
    // below 2 leaves the text alone.
    static std::string BreakLines(std::string_view text, int width);
};

}  // namespace diagnostics::logging
