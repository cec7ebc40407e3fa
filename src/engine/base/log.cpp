/*
 * Fans each log entry out to stderr, an optional file, the registered captures and one hook, in
 * that order. These targets share one static object reached through sink(), built on first use.
 * LogCapture objects register and remove their own address there, and log::Write fills their
 * private entries as a friend.
 */
#include "engine/base/log.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>

namespace engine {
namespace {
struct Sink {
    bool toStderr = true;
    std::unique_ptr<std::ofstream> file;
    std::vector<LogCapture*> captures;
    log::Hook hook = nullptr;
};
Sink& sink() {
    static Sink s;
    return s;
}
const char* prefix(LogLevel level) {
    switch (level) {
        case LogLevel::Warning: return "[warning] ";
        case LogLevel::Error: return "[error] ";
        default: return "";
    }
}
}  // namespace

namespace log {
void Write(LogLevel level, std::string_view text) {
    Sink& s = sink();
    if (s.toStderr) {
        // The explicit length is needed because a string_view need not end in a null byte.
        std::fprintf(stderr, "%s%.*s\n", prefix(level), static_cast<int>(text.size()), text.data());
    }
    if (s.file) {
        *s.file << prefix(level) << text << '\n';
        // Flushed per entry, so a later crash does not lose lines still held in the stream's
        // buffer.
        s.file->flush();
    }
    for (LogCapture* c : s.captures) c->entries_.push_back({level, std::string(text)});
    if (s.hook) s.hook(level, text);
}
void Info(std::string_view text) { Write(LogLevel::Info, text); }
void Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Error(std::string_view text) { Write(LogLevel::Error, text); }

void WriteFileOnly(LogLevel level, std::string_view text) {
    Sink& s = sink();
    if (!s.file) return;
    *s.file << prefix(level) << text << '\n';
    s.file->flush();
}

void OpenFile(const std::string& path, const std::string& previousPath) {
    Sink& s = sink();
    // Closed before the rename and reopening below; with an empty path this is all that happens.
    s.file.reset();
    if (path.empty()) return;
    if (!previousPath.empty()) std::rename(path.c_str(), previousPath.c_str());  // none yet: nothing to keep
    auto f = std::make_unique<std::ofstream>(path, std::ios::trunc);
    // If opening failed, the pointer stays null and later writes skip the file.
    if (*f) s.file = std::move(f);
}
void SetStderrEnabled(bool enabled) { sink().toStderr = enabled; }
Hook SetHook(Hook hook) {
    Hook previous = sink().hook;
    sink().hook = hook;
    return previous;
}
}  // namespace log

LogCapture::LogCapture() { sink().captures.push_back(this); }
LogCapture::~LogCapture() {
    auto& c = sink().captures;
    // Removes by address, keeping the other captures in order.
    c.erase(std::remove(c.begin(), c.end(), this), c.end());
}
bool LogCapture::Contains(std::string_view fragment) const { return Count(fragment) > 0; }
size_t LogCapture::Count(std::string_view fragment) const {
    return static_cast<size_t>(std::count_if(entries_.begin(), entries_.end(), [&](const LogEntry& e) {
        return e.text.find(fragment) != std::string::npos;
    }));
}

}  // namespace engine
