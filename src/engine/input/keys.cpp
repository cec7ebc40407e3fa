/*
 * Translates control names and SDL codes into the input enums and back. Keyboard lookups share one
 * set of tables, built on first use from the key list macro in the header, while mouse and
 * controller lookups index or scan small constant arrays laid out in enum order. Unknown input
 * gives an empty name, Key::None, SDLK_UNKNOWN or nullopt instead of an error, so callers have to
 * check the result.
 */
#include "engine/input/keys.h"

#include <array>
#include <charconv>
#include <string>
#include <unordered_map>

#include <SDL_mouse.h>

namespace engine::input {
namespace {

struct KeyRow {
    const char* name;
    SDL_Scancode scancode;
    SDL_Keycode keycode;
};

// The # operator turns the enumerator into its text, so the first row is {"A", SDL_SCANCODE_A,
// SDLK_a} and a name cannot drift from its enumerator.
constexpr KeyRow kKeyRows[] = {
#define SPROUT_INPUT_KEY_ROW(name, scancode, keycode) {#name, scancode, keycode},
    SPROUT_INPUT_KEYS(SPROUT_INPUT_KEY_ROW)
#undef SPROUT_INPUT_KEY_ROW
};

// Folds ASCII letters only, whatever the locale; other characters must match exactly.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// Built once: names of every scancode (unnamed ones as "Scancode<n>") and
// keycode -> key for the named rows.
struct KeyTables {
    // Indexed by scancode; slot 0 stays empty for Key::None.
    std::array<std::string, kKeyCount> names;
    std::array<SDL_Keycode, kKeyCount> keycodes{};
    // The keys are views into names, so those strings must not change once this map is filled.
    std::unordered_map<std::string_view, Key> byName;
    std::unordered_map<SDL_Keycode, Key> byKeycode;

    KeyTables() {
        // Placeholders come first and the named rows then overwrite theirs: slot 4 goes from
        // "Scancode4" to "A".
        for (int i = 1; i < kKeyCount; ++i) names[i] = "Scancode" + std::to_string(i);
        for (const KeyRow& row : kKeyRows) {
            names[row.scancode] = row.name;
            keycodes[row.scancode] = row.keycode;
            // emplace keeps the first row if two rows share a keycode.
            byKeycode.emplace(row.keycode, static_cast<Key>(row.scancode));
        }
        for (const KeyRow& row : kKeyRows) byName.emplace(names[row.scancode], static_cast<Key>(row.scancode));
    }
};

const KeyTables& Tables() {
    static const KeyTables tables;
    return tables;
}

struct Alias {
    const char* name;
    Key key;
};
// Accepted when reading only: "Enter" gives Key::Return, but KeyName gives back "Return".
constexpr Alias kKeyAliases[] = {
    {"LeftWindows", Key::LeftCommand}, {"LeftApple", Key::LeftCommand}, {"RightWindows", Key::RightCommand},
    {"RightApple", Key::RightCommand}, {"Enter", Key::Return},
};

constexpr const char* kMouseNames[kMouseButtonCount] = {"left", "middle", "right", "x1", "x2"};

// Indexed by PadButton, so the order must follow the enum. A missing entry would still compile and
// leave a null pointer at the end.
constexpr const char* kPadButtonNames[kPadButtonCount] = {
    "a", "b", "x", "y", "back", "guide", "start", "leftstick", "rightstick", "leftshoulder", "rightshoulder",
    "dpup", "dpdown", "dpleft", "dpright", "misc1", "paddle1", "paddle2", "paddle3", "paddle4", "touchpad"};

constexpr const char* kPadAxisNames[kPadAxisCount] = {"leftx", "lefty", "rightx", "righty", "lefttrigger",
                                                      "righttrigger"};

}  // namespace

std::string_view KeyName(Key key) {
    auto i = static_cast<int>(key);
    if (i <= 0 || i >= kKeyCount) return {};
    return Tables().names[i];
}

// Tries the cheap exact lookups first and falls back to scanning the rows without regard to case.
std::optional<Key> KeyFromName(std::string_view name) {
    const KeyTables& t = Tables();
    if (auto it = t.byName.find(name); it != t.byName.end()) return it->second;
    for (const Alias& a : kKeyAliases)
        if (name == a.name) return a.key;
    constexpr std::string_view kPrefix = "Scancode";
    // This prefix is case-sensitive, and a bare "Scancode" falls through to the scans below.
    if (name.size() > kPrefix.size() && name.substr(0, kPrefix.size()) == kPrefix) {
        int code = 0;
        auto digits = name.substr(kPrefix.size());
        auto [end, ec] = std::from_chars(digits.data(), digits.data() + digits.size(), code);
        // The whole rest must be a number in range: "Scancode200" gives key 200, while
        // "Scancode12x", "Scancode0" and "Scancode-5" are refused. "Scancode4" is accepted and
        // gives Key::A.
        if (ec == std::errc() && end == digits.data() + digits.size() && code > 0 && code < kKeyCount)
            return static_cast<Key>(code);
        return std::nullopt;
    }
    // Hand-written replays often say "space" or "leftarrow".
    for (const KeyRow& row : kKeyRows)
        if (EqualsIgnoreCase(name, row.name)) return static_cast<Key>(row.scancode);
    for (const Alias& a : kKeyAliases)
        if (EqualsIgnoreCase(name, a.name)) return a.key;
    return std::nullopt;
}

Key KeyFromScancode(SDL_Scancode scancode) {
    int i = static_cast<int>(scancode);
    return (i > 0 && i < kKeyCount) ? static_cast<Key>(i) : Key::None;
}

Key KeyFromSdlKeycode(SDL_Keycode keycode) {
    const KeyTables& t = Tables();
    if (auto it = t.byKeycode.find(keycode); it != t.byKeycode.end()) return it->second;
    // Keys SDL has no character for are their scancode with a marker bit.
    if (keycode & SDLK_SCANCODE_MASK) return KeyFromScancode(static_cast<SDL_Scancode>(keycode & ~SDLK_SCANCODE_MASK));
    // A plain character outside the table has no marker bit, so no position can be derived from
    // it.
    return Key::None;
}

SDL_Scancode ToScancode(Key key) { return static_cast<SDL_Scancode>(key); }

SDL_Keycode ToSdlKeycode(Key key) {
    auto i = static_cast<int>(key);
    if (i <= 0 || i >= kKeyCount) return SDLK_UNKNOWN;
    return Tables().keycodes[i];
}

std::string_view MouseButtonName(MouseButton button) {
    // The enum is unsigned, so checking the upper bound is enough.
    auto i = static_cast<int>(button);
    return i < kMouseButtonCount ? kMouseNames[i] : "";
}

std::optional<MouseButton> MouseButtonFromName(std::string_view name) {
    for (int i = 0; i < kMouseButtonCount; ++i)
        if (EqualsIgnoreCase(name, kMouseNames[i])) return static_cast<MouseButton>(i);
    return std::nullopt;
}

std::optional<MouseButton> MouseButtonFromSdl(std::uint8_t sdlButton) {
    // SDL numbers its buttons from 1 with left first, while MouseButton starts at 0, so a plain
    // cast would be off by one.
    switch (sdlButton) {
        case SDL_BUTTON_LEFT: return MouseButton::Left;
        case SDL_BUTTON_MIDDLE: return MouseButton::Middle;
        case SDL_BUTTON_RIGHT: return MouseButton::Right;
        case SDL_BUTTON_X1: return MouseButton::X1;
        case SDL_BUTTON_X2: return MouseButton::X2;
        default: return std::nullopt;
    }
}

std::string_view PadButtonName(PadButton button) {
    auto i = static_cast<int>(button);
    return i < kPadButtonCount ? kPadButtonNames[i] : "";
}

std::optional<PadButton> PadButtonFromName(std::string_view name) {
    for (int i = 0; i < kPadButtonCount; ++i)
        if (EqualsIgnoreCase(name, kPadButtonNames[i])) return static_cast<PadButton>(i);
    return std::nullopt;
}

std::string_view PadAxisName(PadAxis axis) {
    auto i = static_cast<int>(axis);
    return i < kPadAxisCount ? kPadAxisNames[i] : "";
}

std::optional<PadAxis> PadAxisFromName(std::string_view name) {
    for (int i = 0; i < kPadAxisCount; ++i)
        if (EqualsIgnoreCase(name, kPadAxisNames[i])) return static_cast<PadAxis>(i);
    return std::nullopt;
}

}  // namespace engine::input
