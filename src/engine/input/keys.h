/*
 * Defines the identities of the raw controls and the conversions between them, their text names
 * and SDL's codes. One macro list drives the keyboard side: it is expanded here into the Key
 * enumerators and again in the source file into the name and keycode tables, so a new row reaches
 * both. Enum values double as array indexes, for state such as the held flags in Keyboard and
 * Mouse as well as for the name tables, which is why order and counts matter. Lookups by name
 * return nullopt when nothing matches.
 */
#pragma once
// Names of the raw controls: keyboard keys, mouse buttons, controller buttons
// and axes. Replays and saved bindings spell them with these names, so they
// never change once shipped.
#include <cstdint>
#include <optional>
#include <string_view>

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>
#include <SDL_scancode.h>

namespace engine::input {

// KEY_(name, scancode, keycode): every named key. A Key is identified by its
// physical position (SDL scancode), so bindings and replays do not depend on
// the keyboard layout; the keycode is the US-layout key at that position.
#define SPROUT_INPUT_KEYS(KEY_)                                                                           \
    KEY_(A, SDL_SCANCODE_A, SDLK_a) KEY_(B, SDL_SCANCODE_B, SDLK_b) KEY_(C, SDL_SCANCODE_C, SDLK_c)           \
    KEY_(D, SDL_SCANCODE_D, SDLK_d) KEY_(E, SDL_SCANCODE_E, SDLK_e) KEY_(F, SDL_SCANCODE_F, SDLK_f)           \
    KEY_(G, SDL_SCANCODE_G, SDLK_g) KEY_(H, SDL_SCANCODE_H, SDLK_h) KEY_(I, SDL_SCANCODE_I, SDLK_i)           \
    KEY_(J, SDL_SCANCODE_J, SDLK_j) KEY_(K, SDL_SCANCODE_K, SDLK_k) KEY_(L, SDL_SCANCODE_L, SDLK_l)           \
    KEY_(M, SDL_SCANCODE_M, SDLK_m) KEY_(N, SDL_SCANCODE_N, SDLK_n) KEY_(O, SDL_SCANCODE_O, SDLK_o)           \
    KEY_(P, SDL_SCANCODE_P, SDLK_p) KEY_(Q, SDL_SCANCODE_Q, SDLK_q) KEY_(R, SDL_SCANCODE_R, SDLK_r)           \
    KEY_(S, SDL_SCANCODE_S, SDLK_s) KEY_(T, SDL_SCANCODE_T, SDLK_t) KEY_(U, SDL_SCANCODE_U, SDLK_u)           \
    KEY_(V, SDL_SCANCODE_V, SDLK_v) KEY_(W, SDL_SCANCODE_W, SDLK_w) KEY_(X, SDL_SCANCODE_X, SDLK_x)           \
    KEY_(Y, SDL_SCANCODE_Y, SDLK_y) KEY_(Z, SDL_SCANCODE_Z, SDLK_z)                                         \
    KEY_(Alpha1, SDL_SCANCODE_1, SDLK_1) KEY_(Alpha2, SDL_SCANCODE_2, SDLK_2)                               \
    KEY_(Alpha3, SDL_SCANCODE_3, SDLK_3) KEY_(Alpha4, SDL_SCANCODE_4, SDLK_4)                               \
    KEY_(Alpha5, SDL_SCANCODE_5, SDLK_5) KEY_(Alpha6, SDL_SCANCODE_6, SDLK_6)                               \
    KEY_(Alpha7, SDL_SCANCODE_7, SDLK_7) KEY_(Alpha8, SDL_SCANCODE_8, SDLK_8)                               \
    KEY_(Alpha9, SDL_SCANCODE_9, SDLK_9) KEY_(Alpha0, SDL_SCANCODE_0, SDLK_0)                               \
    KEY_(Return, SDL_SCANCODE_RETURN, SDLK_RETURN) KEY_(Escape, SDL_SCANCODE_ESCAPE, SDLK_ESCAPE)           \
    KEY_(Backspace, SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE) KEY_(Tab, SDL_SCANCODE_TAB, SDLK_TAB)           \
    KEY_(Space, SDL_SCANCODE_SPACE, SDLK_SPACE) KEY_(Minus, SDL_SCANCODE_MINUS, SDLK_MINUS)                 \
    KEY_(Equals, SDL_SCANCODE_EQUALS, SDLK_EQUALS)                                                       \
    KEY_(LeftBracket, SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET)                                        \
    KEY_(RightBracket, SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET)                                     \
    KEY_(Backslash, SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH) KEY_(NonUSHash, SDL_SCANCODE_NONUSHASH, SDLK_HASH) \
    KEY_(Semicolon, SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON) KEY_(Quote, SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE) \
    KEY_(BackQuote, SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE) KEY_(Comma, SDL_SCANCODE_COMMA, SDLK_COMMA)         \
    KEY_(Period, SDL_SCANCODE_PERIOD, SDLK_PERIOD) KEY_(Slash, SDL_SCANCODE_SLASH, SDLK_SLASH)              \
    KEY_(CapsLock, SDL_SCANCODE_CAPSLOCK, SDLK_CAPSLOCK)                                                 \
    KEY_(F1, SDL_SCANCODE_F1, SDLK_F1) KEY_(F2, SDL_SCANCODE_F2, SDLK_F2) KEY_(F3, SDL_SCANCODE_F3, SDLK_F3)   \
    KEY_(F4, SDL_SCANCODE_F4, SDLK_F4) KEY_(F5, SDL_SCANCODE_F5, SDLK_F5) KEY_(F6, SDL_SCANCODE_F6, SDLK_F6)   \
    KEY_(F7, SDL_SCANCODE_F7, SDLK_F7) KEY_(F8, SDL_SCANCODE_F8, SDLK_F8) KEY_(F9, SDL_SCANCODE_F9, SDLK_F9)   \
    KEY_(F10, SDL_SCANCODE_F10, SDLK_F10) KEY_(F11, SDL_SCANCODE_F11, SDLK_F11)                             \
    KEY_(F12, SDL_SCANCODE_F12, SDLK_F12)                                                                \
    KEY_(Print, SDL_SCANCODE_PRINTSCREEN, SDLK_PRINTSCREEN)                                              \
    KEY_(ScrollLock, SDL_SCANCODE_SCROLLLOCK, SDLK_SCROLLLOCK) KEY_(Pause, SDL_SCANCODE_PAUSE, SDLK_PAUSE)  \
    KEY_(Insert, SDL_SCANCODE_INSERT, SDLK_INSERT) KEY_(Home, SDL_SCANCODE_HOME, SDLK_HOME)                 \
    KEY_(PageUp, SDL_SCANCODE_PAGEUP, SDLK_PAGEUP) KEY_(Delete, SDL_SCANCODE_DELETE, SDLK_DELETE)           \
    KEY_(End, SDL_SCANCODE_END, SDLK_END) KEY_(PageDown, SDL_SCANCODE_PAGEDOWN, SDLK_PAGEDOWN)              \
    KEY_(RightArrow, SDL_SCANCODE_RIGHT, SDLK_RIGHT) KEY_(LeftArrow, SDL_SCANCODE_LEFT, SDLK_LEFT)          \
    KEY_(DownArrow, SDL_SCANCODE_DOWN, SDLK_DOWN) KEY_(UpArrow, SDL_SCANCODE_UP, SDLK_UP)                   \
    KEY_(Numlock, SDL_SCANCODE_NUMLOCKCLEAR, SDLK_NUMLOCKCLEAR)                                          \
    KEY_(KeypadDivide, SDL_SCANCODE_KP_DIVIDE, SDLK_KP_DIVIDE)                                           \
    KEY_(KeypadMultiply, SDL_SCANCODE_KP_MULTIPLY, SDLK_KP_MULTIPLY)                                     \
    KEY_(KeypadMinus, SDL_SCANCODE_KP_MINUS, SDLK_KP_MINUS) KEY_(KeypadPlus, SDL_SCANCODE_KP_PLUS, SDLK_KP_PLUS) \
    KEY_(KeypadEnter, SDL_SCANCODE_KP_ENTER, SDLK_KP_ENTER)                                              \
    KEY_(Keypad1, SDL_SCANCODE_KP_1, SDLK_KP_1) KEY_(Keypad2, SDL_SCANCODE_KP_2, SDLK_KP_2)                 \
    KEY_(Keypad3, SDL_SCANCODE_KP_3, SDLK_KP_3) KEY_(Keypad4, SDL_SCANCODE_KP_4, SDLK_KP_4)                 \
    KEY_(Keypad5, SDL_SCANCODE_KP_5, SDLK_KP_5) KEY_(Keypad6, SDL_SCANCODE_KP_6, SDLK_KP_6)                 \
    KEY_(Keypad7, SDL_SCANCODE_KP_7, SDLK_KP_7) KEY_(Keypad8, SDL_SCANCODE_KP_8, SDLK_KP_8)                 \
    KEY_(Keypad9, SDL_SCANCODE_KP_9, SDLK_KP_9) KEY_(Keypad0, SDL_SCANCODE_KP_0, SDLK_KP_0)                 \
    KEY_(KeypadPeriod, SDL_SCANCODE_KP_PERIOD, SDLK_KP_PERIOD)                                           \
    KEY_(NonUSBackslash, SDL_SCANCODE_NONUSBACKSLASH, SDLK_LESS)                                         \
    KEY_(Menu, SDL_SCANCODE_APPLICATION, SDLK_APPLICATION) KEY_(Power, SDL_SCANCODE_POWER, SDLK_POWER)      \
    KEY_(KeypadEquals, SDL_SCANCODE_KP_EQUALS, SDLK_KP_EQUALS)                                           \
    KEY_(F13, SDL_SCANCODE_F13, SDLK_F13) KEY_(F14, SDL_SCANCODE_F14, SDLK_F14)                             \
    KEY_(F15, SDL_SCANCODE_F15, SDLK_F15) KEY_(F16, SDL_SCANCODE_F16, SDLK_F16)                             \
    KEY_(F17, SDL_SCANCODE_F17, SDLK_F17) KEY_(F18, SDL_SCANCODE_F18, SDLK_F18)                             \
    KEY_(F19, SDL_SCANCODE_F19, SDLK_F19) KEY_(F20, SDL_SCANCODE_F20, SDLK_F20)                             \
    KEY_(F21, SDL_SCANCODE_F21, SDLK_F21) KEY_(F22, SDL_SCANCODE_F22, SDLK_F22)                             \
    KEY_(F23, SDL_SCANCODE_F23, SDLK_F23) KEY_(F24, SDL_SCANCODE_F24, SDLK_F24)                             \
    KEY_(Help, SDL_SCANCODE_HELP, SDLK_HELP) KEY_(SysReq, SDL_SCANCODE_SYSREQ, SDLK_SYSREQ)                 \
    KEY_(Clear, SDL_SCANCODE_CLEAR, SDLK_CLEAR)                                                          \
    KEY_(LeftControl, SDL_SCANCODE_LCTRL, SDLK_LCTRL) KEY_(LeftShift, SDL_SCANCODE_LSHIFT, SDLK_LSHIFT)     \
    KEY_(LeftAlt, SDL_SCANCODE_LALT, SDLK_LALT) KEY_(LeftCommand, SDL_SCANCODE_LGUI, SDLK_LGUI)             \
    KEY_(RightControl, SDL_SCANCODE_RCTRL, SDLK_RCTRL) KEY_(RightShift, SDL_SCANCODE_RSHIFT, SDLK_RSHIFT)   \
    KEY_(RightAlt, SDL_SCANCODE_RALT, SDLK_RALT) KEY_(RightCommand, SDL_SCANCODE_RGUI, SDLK_RGUI)           \
    KEY_(AltGr, SDL_SCANCODE_MODE, SDLK_MODE)

// The value of a Key is its SDL scancode; keys without a name above still
// exist (spelled "Scancode<number>").
enum class Key : std::uint16_t {
    // Zero is also SDL_SCANCODE_UNKNOWN. It marks the absence of a key: Keyboard ignores events
    // carrying it, and its name is empty.
    None = 0,
// Takes only the name and the position from each row, so the first one becomes A = SDL_SCANCODE_A,
// which is 4. The keycode is left for the lookup tables.
#define SPROUT_INPUT_KEY_ENUM(name, scancode, keycode) name = scancode,
    // Two rows must not share a scancode: they would compile as two enumerators with the same
    // value, and the name table would keep only the later spelling.
    SPROUT_INPUT_KEYS(SPROUT_INPUT_KEY_ENUM)
#undef SPROUT_INPUT_KEY_ENUM
};
// Exclusive upper bound for key values, and the size of the arrays indexed by scancode. Usable
// keys run from 1 to kKeyCount - 1; it counts slots, not named keys.
constexpr int kKeyCount = SDL_NUM_SCANCODES;

// "Z", "LeftArrow", "Scancode200"; "" for Key::None or out of range.
std::string_view KeyName(Key key);
// Exact names first, then case-insensitive, plus the aliases "LeftWindows",
// "LeftApple", "RightWindows", "RightApple", "Enter" and "Scancode<number>".
std::optional<Key> KeyFromName(std::string_view name);
// Keeps positions that have no name, and gives Key::None for zero or anything outside the scancode
// range.
Key KeyFromScancode(SDL_Scancode scancode);
// Goes by the character, not the physical position. On a French AZERTY layout the key at
// SDL_SCANCODE_Q reports SDLK_a, so this gives Key::A where KeyFromScancode gives Key::Q. Use the
// scancode when the position matters.
Key KeyFromSdlKeycode(SDL_Keycode keycode);  // through the table above; None when unknown
// A plain cast without a range check; Key::None becomes SDL_SCANCODE_UNKNOWN.
SDL_Scancode ToScancode(Key key);
// Not a full inverse of KeyFromSdlKeycode: that one can recover an unnamed key from a keycode with
// SDL's scancode bit, but this one gives SDLK_UNKNOWN for the same key.
SDL_Keycode ToSdlKeycode(Key key);  // US-layout keycode; SDLK_UNKNOWN when unnamed

// Values index both the name table and the state arrays in Mouse, so a change of order has to be
// made in the name table too. There is no None value; a missing button is expressed with
// std::optional.
enum class MouseButton : std::uint8_t { Left, Middle, Right, X1, X2 };
// Must equal the number of enumerators above, as no assertion checks it. Mouse also wraps its
// indexes by this count.
constexpr int kMouseButtonCount = 5;
// Empty when the value is out of range.
std::string_view MouseButtonName(MouseButton button);  // "left", "middle", "right", "x1", "x2"
// Ignores ASCII case, so "Left" and "left" both match.
std::optional<MouseButton> MouseButtonFromName(std::string_view name);
// Takes the button number from an SDL mouse event; nullopt for buttons beyond the five known here.
std::optional<MouseButton> MouseButtonFromSdl(std::uint8_t sdlButton);

// Controller buttons and axes follow SDL's game-controller layout: face
// buttons are named by position on an Xbox pad (A bottom, B right, X left,
// Y top) whatever the label on the pad.
enum class PadButton : std::uint8_t {
    // Same order as SDL_GameControllerButton, so A is 0 and Touchpad is 20 in both. The name table
    // is indexed by these values and has to follow the same order.
    A, B, X, Y, Back, Guide, Start, LeftStick, RightStick, LeftShoulder, RightShoulder,
    DpadUp, DpadDown, DpadLeft, DpadRight, Misc1, Paddle1, Paddle2, Paddle3, Paddle4, Touchpad
};
constexpr int kPadButtonCount = 21;
// Stops the build when the SDL headers in use have a different number of buttons. It compares
// counts only, so a changed order would go unnoticed.
static_assert(kPadButtonCount == SDL_CONTROLLER_BUTTON_MAX);

// Sticks run -1..1 with y positive DOWN (SDL's convention); triggers 0..1.
enum class PadAxis : std::uint8_t { LeftX, LeftY, RightX, RightY, LeftTrigger, RightTrigger };
// Sizes the axis name table and bounds the axis lookups, so it has to grow together with the enum
// and the names.
constexpr int kPadAxisCount = 6;
// Checks the number of axes against SDL, not their order.
static_assert(kPadAxisCount == SDL_CONTROLLER_AXIS_MAX);

// SDL's own names: "a", "dpleft", "leftshoulder", "leftx", "righttrigger"...
std::string_view PadButtonName(PadButton button);
// Ignores ASCII case but knows no aliases: "DPLeft" matches "dpleft", while the enumerator
// spelling "DpadLeft" gives nullopt.
std::optional<PadButton> PadButtonFromName(std::string_view name);
// Empty when the value is out of range. The view points at a string literal, so it stays valid.
std::string_view PadAxisName(PadAxis axis);
// Ignores ASCII case. Triggers are spelled "lefttrigger" and "righttrigger".
std::optional<PadAxis> PadAxisFromName(std::string_view name);

}  // namespace engine::input
