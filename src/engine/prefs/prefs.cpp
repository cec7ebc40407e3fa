/*
 * Keeps typed settings in one process-wide map backed by a JSON file. Open replaces the whole map
 * with the file's content, the setters change memory only and mark it dirty, and Flush writes the
 * map out if it is dirty. An empty path means memory only, which is the state before Open and
 * after a file that could not be read. The map has no lock, so calls from different threads must
 * not overlap.
 */
#include "engine/prefs/prefs.h"

#include <cstdio>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/utf8.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;
constexpr int kDamagedCopiesKept = 3;  // like the save file's

// std::less<> lets find take a string_view without building a std::string for each lookup.
struct Store {
    std::map<std::string, Value, std::less<>> values;
    std::string path;
    bool dirty = false;
};
// Built on first use, so preferences work even from another file's static initialisers.
Store& store() {
    static Store s;
    return s;
}

template <class T>
const T* find(std::string_view key) {
    auto& v = store().values;
    auto it = v.find(key);
    if (it == v.end()) return nullptr;
    // Null for a missing key and also for a value of another type: after SetInt("x", 3),
    // GetFloat("x", 1) returns 1. No conversion is made.
    return std::get_if<T>(&it->second);
}

// Text that is not valid UTF-8 cannot go into the JSON file as it is: it is
// kept with replacement characters, and said once for the key.
std::string ValidText(std::string_view text, std::string_view key, const char* what) {
    if (utf8::IsValid(text)) return std::string(text);
    const std::string& path = store().path;
    log::Warning("Preferences file \"" + (path.empty() ? std::string("(memory)") : path) + "\": the " + what + " of \"" +
                 utf8::Sanitize(key) + "\" is not valid UTF-8; it is kept with replacement characters");
    return utf8::Sanitize(text);
}

void set(std::string_view rawKey, Value value) {
    const std::string key = ValidText(rawKey, rawKey, "key");
    // The key is already cleaned at this point, so only the value can still trigger a warning.
    if (auto* text = std::get_if<std::string>(&value)) *text = ValidText(*text, key, "value");
    auto& v = store().values;
    auto it = v.find(key);
    if (it == v.end()) v.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
    // Set even if the value is the same as before, so the next Flush writes the file.
    store().dirty = true;
}

}  // namespace

int Prefs::GetInt(std::string_view key, int fallback) {
    const int* v = find<int>(key);
    return v ? *v : fallback;
}
float Prefs::GetFloat(std::string_view key, float fallback) {
    const float* v = find<float>(key);
    return v ? *v : fallback;
}
std::string Prefs::GetString(std::string_view key, std::string_view fallback) {
    const std::string* v = find<std::string>(key);
    return v ? *v : std::string(fallback);
}
void Prefs::SetInt(std::string_view key, int value) { set(key, value); }
void Prefs::SetFloat(std::string_view key, float value) { set(key, value); }
void Prefs::SetString(std::string_view key, std::string_view value) { set(key, std::string(value)); }
// True whatever the type, so a getter of another type can still return its fallback.
bool Prefs::HasKey(std::string_view key) { return store().values.find(key) != store().values.end(); }
void Prefs::DeleteKey(std::string_view key) {
    auto& v = store().values;
    auto it = v.find(key);
    // Deleting an absent key leaves the store clean and causes no write.
    if (it != v.end()) {
        v.erase(it);
        store().dirty = true;
    }
}
void Prefs::DeleteAll() {
    store().values.clear();
    store().dirty = true;
}

const std::string& Prefs::FilePath() { return store().path; }

void Prefs::Open(const std::string& path) {
    Store& s = store();
    // Unsaved changes are dropped here; call Flush first to keep them.
    s.values.clear();
    s.dirty = false;
    s.path = path;
    if (path.empty()) return;
    files::ReadOptions options;
    // 64 MiB.
    options.maxBytes = std::uint64_t{64} << 20;
    files::ReadResult file = files::Read(path, options);
    // A missing file is a normal first start: the path stays set, so a later Flush creates the
    // file.
    if (file.status == files::ReadResult::Status::Missing) return;
    if (file.status == files::ReadResult::Status::Failed || file.status == files::ReadResult::Status::NotRegular) {
        // Not damaged, only out of reach: left alone, and not written over this session.
        log::Error("Preferences file \"" + path + "\" cannot be read (" + file.error +
                   "); it is left untouched and settings are kept in memory only");
        // Without a path Flush writes nothing, and FilePath() returns an empty string from here
        // on.
        s.path.clear();
        return;
    }
    nlohmann::json doc;
    bool ok = file.ok();
    if (ok) {
        // The last argument turns exceptions off, so bad JSON comes back as a discarded value.
        // Valid JSON that is not an object is treated as damage too.
        doc = nlohmann::json::parse(file.bytes.begin(), file.bytes.end(), nullptr, false);
        ok = !doc.is_discarded() && doc.is_object();
    }
    if (!ok) {
        std::string error;
        std::optional<std::string> kept = files::KeepAside(path, ".damaged", kDamagedCopiesKept, nullptr, &error);
        log::Warning("Preferences file \"" + path + "\" is damaged; " +
                     (kept ? "keeping it as " + *kept : "it could not be kept aside (" + error + ")") +
                     " and starting with defaults");
        // The path is kept, so the next change and Flush write a new file there.
        return;
    }
    // {"key": {"int": 3}} / {"float": 0.5} / {"string": "x"}
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
        // An entry must hold exactly one type tag, otherwise its type would be ambiguous.
        if (!v.is_object() || v.size() != 1) {
            log::Warning("Preferences: ignoring malformed entry \"" + it.key() + "\"");
            continue;
        }
        if (v.contains("int") && v["int"].is_number_integer()) s.values[it.key()] = v["int"].get<int>();
        else if (v.contains("float") && v["float"].is_number()) s.values[it.key()] = v["float"].get<float>();
        else if (v.contains("string") && v["string"].is_string()) s.values[it.key()] = v["string"].get<std::string>();
        else log::Warning("Preferences: ignoring malformed entry \"" + it.key() + "\"");
    }
}

void Prefs::Flush() {
    Store& s = store();
    if (!s.dirty || s.path.empty()) {
        // In memory-only mode there is nothing to write, so the mark is simply cleared.
        s.dirty = false;
        return;
    }
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : s.values) {
        // The tag preserves the type: a float 2 is read back as a float and not as an int.
        if (const int* i = std::get_if<int>(&v)) doc[k] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&v)) doc[k] = {{"float", *f}};
        else doc[k] = {{"string", std::get<std::string>(v)}};
    }
    std::string error;
    static bool reported = false;  // one line per run of failures, not one a frame
    // The replace handler keeps dump from throwing on text that is not valid UTF-8.
    if (!files::WriteAtomic(s.path, doc.dump(1, ' ', false, nlohmann::json::error_handler_t::replace), &error)) {
        if (!reported) log::Error("Preferences could not be written: " + error);
        reported = true;
        return;  // stays dirty; tried again next frame
    }
    // Rearms the log line, so a failure after a successful write is reported again.
    reported = false;
    s.dirty = false;
}

}  // namespace engine
