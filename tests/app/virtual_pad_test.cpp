// The title menu driven through SDL's own game-controller path: a virtual
// pad attached to SDL, its d-pad and A pressed, and SDL's events handed to
// the game as the windowed host does, so the real mapping and event
// translation are covered, not only the replayed pad.
#include <SDL.h>
#include <gtest/gtest.h>

#include <string>

#include "booted_game.h"
#include "engine/ui/event_system.h"
#include "scene_search.h"
#include "ui/title/menu_controller.h"

namespace {

struct VirtualPad {
    SDL_Joystick* joystick = nullptr;
    int device = -1;
    bool ok = false;

    VirtualPad() {
        SDL_SetHint(SDL_HINT_JOYSTICK_HIDAPI, "0");
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) return;
        device = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, SDL_CONTROLLER_AXIS_MAX,
                                           SDL_CONTROLLER_BUTTON_MAX, 0);
        if (device < 0) return;
        joystick = SDL_JoystickOpen(device);
        ok = joystick != nullptr && SDL_IsGameController(device);
    }
    ~VirtualPad() {
        if (joystick) SDL_JoystickClose(joystick);
        if (device >= 0) SDL_JoystickDetachVirtual(device);
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }
    void Set(SDL_GameControllerButton b, bool down) { SDL_JoystickSetVirtualButton(joystick, b, down ? 1 : 0); }
};

struct PadMenu : ::testing::Test {
    test_support::BootedGame game{"Menu"};
    VirtualPad pad;
    int padEvents = 0;

    // One frame, with what SDL reports handed to the game's input first.
    void Frame() {
        SDL_JoystickUpdate();
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) {
            if (ev.type >= SDL_CONTROLLERAXISMOTION && ev.type <= SDL_CONTROLLERDEVICEREMAPPED) ++padEvents;
            game.host().input().HandleSdlEvent(ev);
        }
        game.Step();
    }
    void Frames(int n) {
        for (int i = 0; i < n; ++i) Frame();
    }
    void Press(SDL_GameControllerButton b) {
        pad.Set(b, true);
        Frame();
        pad.Set(b, false);
        Frames(3);
    }
    std::string Selected() {
        auto* events = engine::ui::EventSystem::Current();
        return events ? events->SelectedName() : std::string();
    }
};

TEST_F(PadMenu, DpadAndAWalkTheTitleMenu) {
    ASSERT_TRUE(game.Booted());
    if (!pad.ok) GTEST_SKIP() << "no virtual pad: " << SDL_GetError();
    Frames(60);
    EXPECT_GT(padEvents, 0) << "SDL announced the pad as a game controller";
    auto* menu = test_support::FindNamed(game.runtime(), "MenuController")->GetComponent<ui::title::MenuController>();
    ASSERT_EQ(menu->GetMenuState(), ui::title::MenuState::Title);

    Press(SDL_CONTROLLER_BUTTON_A);  // leaves the title for the menu
    Frames(30);
    ASSERT_EQ(menu->GetMenuState(), ui::title::MenuState::Menu);
    const std::string first = Selected();
    ASSERT_EQ(first, "New") << "without a save the menu starts on New Game";

    Press(SDL_CONTROLLER_BUTTON_DPAD_DOWN);
    EXPECT_EQ(Selected(), "Options");  // Credits is hidden until they were watched
    Press(SDL_CONTROLLER_BUTTON_DPAD_UP);
    EXPECT_EQ(Selected(), "New");

    Press(SDL_CONTROLLER_BUTTON_A);  // New Game, without a save: on to the story page
    bool plot = false;
    for (int i = 0; i < 300 && !plot; ++i) {
        Frame();
        plot = game.runtime().FindScene("Plot") != nullptr;
    }
    EXPECT_TRUE(plot);
}

}  // namespace
