#pragma once
// The device preference store: int, float and string values under string keys,
// kept in prefs.json in the player's data folder. Changes are written at the
// end of the frame in which they happen (at most one atomic rewrite a frame)
// and at shutdown. A damaged file is logged, kept aside as prefs.json.damaged
// and replaced by an empty store.
#include <string>
#include <string_view>
#include <unordered_map>

namespace engine {

class Prefs {
public:
    static int GetInt(std::string_view key, int fallback = 0);
    static float GetFloat(std::string_view key, float fallback = 0);
    static std::string GetString(std::string_view key, std::string_view fallback = {});
    static void SetInt(std::string_view key, int value);
    static void SetFloat(std::string_view key, float value);
    static void SetString(std::string_view key, std::string_view value);
    static bool HasKey(std::string_view key);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();

    // Binds the store to a file and loads it ("" = memory only).
    static void Open(const std::string& path);
    // Writes now if anything changed.
    static void Flush();
    static const std::string& FilePath();
};

}  // namespace engine
