#pragma once
// The engine's log sink: one entry per call, to stderr and (when opened) a
// file in the data folder. Tests capture entries through LogCapture; the test
// programs fail a test that logs an error it did not expect (log::SetHook).
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class LogLevel { Info, Warning, Error };

struct LogEntry {
    LogLevel level;
    std::string text;
};

namespace log {
void Info(std::string_view text);
void Warning(std::string_view text);
void Error(std::string_view text);
void Write(LogLevel level, std::string_view text);

// Also append every entry to this file (created or truncated). Empty path
// closes it. With `previousPath`, a file already at `path` (the last session's
// log) is first moved there instead of being emptied.
void OpenFile(const std::string& path, const std::string& previousPath = {});
// Writes to the log file only: not to stderr, captures or the hook. For
// messages kept for the record but filtered from the console.
void WriteFileOnly(LogLevel level, std::string_view text);
// Silence stderr (tests, benchmarks); the file and captures still receive entries.
void SetStderrEnabled(bool enabled);
// One function told of every entry after it is written (the tests' check for
// errors); null removes it. Returns the one it replaces.
using Hook = void (*)(LogLevel level, std::string_view text);
Hook SetHook(Hook hook);
}  // namespace log

// Collects every entry written while it lives (nested captures each see all).
class LogCapture {
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    const std::vector<LogEntry>& Entries() const { return entries_; }
    bool Contains(std::string_view fragment) const;
    size_t Count(std::string_view fragment) const;
    void Clear() { entries_.clear(); }

private:
    friend void log::Write(LogLevel, std::string_view);
    std::vector<LogEntry> entries_;
};

}  // namespace engine
