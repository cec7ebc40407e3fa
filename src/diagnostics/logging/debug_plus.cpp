/*
 * Filters messages by category, breaks the long ones into lines and hands them to the engine's
 * log. The overloads that take a source end in the two-argument Log: a component is replaced by
 * its game object, whose name is put in front before the text is broken.
 */
#include "diagnostics/logging/debug_plus.h"

#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/object/game_object.h"

namespace diagnostics::logging {

namespace {

std::string Prefixed(std::string_view name, std::string_view log) {
    std::string text;
    // The 9 covers the fixed markup: three characters, four, then the colon and space.
    text.reserve(name.size() + log.size() + 9);
    text += "<b>";
    text += name;
    text += "</b>: ";
    text += log;
    return text;
}

}  // namespace

std::string DebugPlus::BreakLines(std::string_view text, int width) {
    if (width < 2 || text.size() <= static_cast<size_t>(width)) return std::string(text);  // bytes >= characters
    if (engine::utf8::Length(text) <= static_cast<size_t>(width)) return std::string(text);
    std::string out;
    out.reserve(text.size() + text.size() / static_cast<size_t>(width - 1) + 1);
    size_t pos = 0;  // characters in `out`, inserted newlines included
    size_t nextBreak = static_cast<size_t>(width);
    size_t at = 0;
    while (at < text.size()) {
        // Positions count the inserted newlines. With width 4, "abcdefgh" breaks at positions 4
        // and 8, giving "abcd", "efg" and "h".
        if (pos == nextBreak) {
            out += '\n';
            ++pos;
            nextBreak += static_cast<size_t>(width);
        }
        // DecodeNext moves `at` past one code point, so its bytes are copied together.
        size_t start = at;
        engine::utf8::DecodeNext(text, at);
        out.append(text.substr(start, at - start));
        ++pos;
    }
    return out;
}

void DebugPlus::Log(std::string_view log, LogTypeGame logType) {
    // Errors stay off the console, as they always have, but are kept in the
    // log file so that a failure is never invisible.
    if (logType == LogTypeGame::Error) {
        engine::log::WriteFileOnly(engine::LogLevel::Error, BreakLines(log, maxWidthString));
        return;
    }
    if (!IsWritten(logType)) return;
    engine::log::Info(BreakLines(log, maxWidthString));
}

void DebugPlus::Log(std::string_view log, LogTypeGame logType, const engine::GameObject* source) {
    // Checked before the prefix is built, to spare the work; Error must pass explicitly because
    // IsWritten is false for it.
    if (!IsWritten(logType) && logType != LogTypeGame::Error) return;
    Log(Prefixed(source ? std::string_view(source->name()) : std::string_view("null"), log), logType);
}

void DebugPlus::Log(std::string_view log, LogTypeGame logType, const engine::Component* source) {
    Log(log, logType, source ? source->gameObject() : nullptr);
}

}  // namespace diagnostics::logging
