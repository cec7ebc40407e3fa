#include "engine/prefs/prefs.h"

#include <cstdio>
#include <map>
#include <variant>

#include <nlohmann/json.hpp>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

struct Store {
    std::map<std::string, Value, std::less<>> values;
    std::string path;
    bool dirty = false;
};
Store& store() {
    static Store s;
    return s;
}

template <class T>
const T* find(std::string_view key) {
    auto& v = store().values;
    auto it = v.find(key);
    if (it == v.end()) return nullptr;
    return std::get_if<T>(&it->second);
}

void set(std::string_view key, Value value) {
    auto& v = store().values;
    auto it = v.find(key);
    if (it == v.end()) v.emplace(std::string(key), std::move(value));
    else it->second = std::move(value);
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
bool Prefs::HasKey(std::string_view key) { return store().values.find(key) != store().values.end(); }
void Prefs::DeleteKey(std::string_view key) {
    auto& v = store().values;
    auto it = v.find(key);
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
    s.values.clear();
    s.dirty = false;
    s.path = path;
    if (path.empty() || !files::Exists(path)) return;
    auto text = files::ReadText(path);
    nlohmann::json doc;
    bool ok = text.has_value();
    if (ok) {
        doc = nlohmann::json::parse(*text, nullptr, false);
        ok = !doc.is_discarded() && doc.is_object();
    }
    if (!ok) {
        log::Warning("Preferences file \"" + path + "\" is damaged; keeping it as " + path +
                     ".damaged and starting with defaults");
        std::rename(path.c_str(), (path + ".damaged").c_str());
        return;
    }
    // {"key": {"int": 3}} / {"float": 0.5} / {"string": "x"}
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const auto& v = it.value();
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
        s.dirty = false;
        return;
    }
    nlohmann::json doc = nlohmann::json::object();
    for (const auto& [k, v] : s.values) {
        if (const int* i = std::get_if<int>(&v)) doc[k] = {{"int", *i}};
        else if (const float* f = std::get_if<float>(&v)) doc[k] = {{"float", *f}};
        else doc[k] = {{"string", std::get<std::string>(v)}};
    }
    std::string error;
    static bool reported = false;  // one line per run of failures, not one a frame
    if (!files::WriteAtomic(s.path, doc.dump(1), &error)) {
        if (!reported) log::Error("Preferences could not be written: " + error);
        reported = true;
        return;  // stays dirty; tried again next frame
    }
    reported = false;
    s.dirty = false;
}

}  // namespace engine
