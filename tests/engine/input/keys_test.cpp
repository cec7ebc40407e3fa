/*
 * Checks the lookups that turn keys, pad controls and mouse buttons into names and back, and the
 * mapping between keys and SDL's scancodes and keycodes. Loops over the enum ranges and a table of
 * sample rows drive the conversions in both directions, so changing one side of a mapping alone
 * breaks a round trip. Names that must not resolve are expected to give an empty optional.
 */
#include <gtest/gtest.h>

#include "engine/input/keys.h"

namespace engine::input {
namespace {

TEST(KeyNames, EveryScancodeHasANameThatReadsBack) {
    // Code 0 is left out because it stands for no key: the name of Key::None is empty and would
    // fail the first assertion.
    for (int code = 1; code < kKeyCount; ++code) {
        Key key = static_cast<Key>(code);
        std::string_view name = KeyName(key);
        ASSERT_FALSE(name.empty()) << code;
        auto back = KeyFromName(name);
        // Has to be an ASSERT, since the next line dereferences the optional.
        ASSERT_TRUE(back.has_value()) << name;
        EXPECT_EQ(*back, key) << name;
    }
}

TEST(KeyNames, LibrarySpellingsAndSdlCodes) {
    struct Row {
        std::string_view name;
        SDL_Scancode scancode;
        SDL_Keycode keycode;
    };
    const Row rows[] = {
        {"Z", SDL_SCANCODE_Z, SDLK_z},
        {"LeftArrow", SDL_SCANCODE_LEFT, SDLK_LEFT},
        {"RightArrow", SDL_SCANCODE_RIGHT, SDLK_RIGHT},
        {"Space", SDL_SCANCODE_SPACE, SDLK_SPACE},
        {"Return", SDL_SCANCODE_RETURN, SDLK_RETURN},
        {"Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
        {"LeftShift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT},
        {"F1", SDL_SCANCODE_F1, SDLK_F1},
        {"F12", SDL_SCANCODE_F12, SDLK_F12},
        {"Alpha1", SDL_SCANCODE_1, SDLK_1},
        {"Alpha0", SDL_SCANCODE_0, SDLK_0},
        {"Keypad5", SDL_SCANCODE_KP_5, SDLK_KP_5},
        {"Quote", SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE},
    };
    for (const Row& r : rows) {
        Key k = KeyFromScancode(r.scancode);
        EXPECT_EQ(KeyName(k), r.name);
        EXPECT_EQ(KeyFromSdlKeycode(r.keycode), k) << r.name;
        EXPECT_EQ(ToSdlKeycode(k), r.keycode) << r.name;
        EXPECT_EQ(ToScancode(k), r.scancode) << r.name;
    }
}

TEST(KeyNames, AliasesCaseAndUnknown) {
    EXPECT_EQ(KeyFromName("space"), Key::Space);
    EXPECT_EQ(KeyFromName("LeftWindows"), Key::LeftCommand);
    EXPECT_EQ(KeyFromName("Enter"), Key::Return);
    // The numeric spelling reaches a key by its code, so 200 gives key 200, while 0 and 9999 are
    // refused instead of being cast.
    EXPECT_EQ(KeyFromName("Scancode200"), static_cast<Key>(200));
    EXPECT_FALSE(KeyFromName("Scancode0").has_value());
    EXPECT_FALSE(KeyFromName("Scancode9999").has_value());
    EXPECT_FALSE(KeyFromName("Zz").has_value());
    EXPECT_FALSE(KeyFromName("").has_value());
    EXPECT_EQ(KeyName(Key::None), "");
}

TEST(PadNames, MatchSdlsOwnNames) {
    // The same integer is cast to SDL's enum and to PadButton, so this also ties the order of the
    // two enums together.
    for (int b = 0; b < kPadButtonCount; ++b) {
        auto sdl = SDL_GameControllerGetStringForButton(static_cast<SDL_GameControllerButton>(b));
        ASSERT_NE(sdl, nullptr);
        EXPECT_EQ(PadButtonName(static_cast<PadButton>(b)), sdl);
        EXPECT_EQ(PadButtonFromName(sdl), static_cast<PadButton>(b));
    }
    for (int a = 0; a < kPadAxisCount; ++a) {
        auto sdl = SDL_GameControllerGetStringForAxis(static_cast<SDL_GameControllerAxis>(a));
        EXPECT_EQ(PadAxisName(static_cast<PadAxis>(a)), sdl);
        EXPECT_EQ(PadAxisFromName(sdl), static_cast<PadAxis>(a));
    }
    EXPECT_FALSE(PadButtonFromName("triangle").has_value());
    EXPECT_EQ(MouseButtonFromName("right"), MouseButton::Right);
}

}  // namespace
}  // namespace engine::input
