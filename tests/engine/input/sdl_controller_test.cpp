// The real SDL path: SDL's virtual joystick stands in for a pad plugged in.
#include <gtest/gtest.h>

#include <SDL.h>

#include "engine/base/log.h"
#include "engine/input/action_set.h"
#include "input_test_support.h"

namespace engine::input {
namespace {

// Starts SDL's controller subsystem for each test and shuts it down afterwards. Where SDL cannot
// provide it, the tests are skipped, not failed.
class SdlControllers : public ::testing::Test {
protected:
    void SetUp() override {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no SDL controller support: " << SDL_GetError();
    }
    void TearDown() override { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }

    // Plays one turn of a main loop. SDL first turns changed pad state into events, then the queue
    // is emptied into the input system, and BeginFrame makes the result readable for that frame.
    void Pump(InputSystem& in, std::uint64_t frame) {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) in.HandleSdlEvent(e);
        in.BeginFrame(frame, testing::kDt);
    }
};

TEST_F(SdlControllers, ControllerDatabaseLoads) {
    InputSystem in;
    EXPECT_GT(in.LoadControllerDatabase("data/gamecontrollerdb.txt"), 0);
    LogCapture log;
    EXPECT_EQ(in.LoadControllerDatabase("tests/fixtures/missing-gamecontrollerdb.txt"), -1);
    EXPECT_TRUE(log.Contains("not found"));
}

TEST_F(SdlControllers, AttachPressAndDetach) {
    InputSystem in;
    ActionSet set(in);
    Action& interact = set.CreateAction("Interact");
    interact.AddDefaultBinding(Binding::FromPadButton(PadButton::A));
    std::vector<bool> changes;
    in.OnDeviceChanged.Add([&](const DeviceChange& c) { changes.push_back(c.added); });

    // Asks for 6 axes, 15 buttons and 1 hat.
    int index = SDL_JoystickAttachVirtual(SDL_JOYSTICK_TYPE_GAMECONTROLLER, 6, 15, 1);
    ASSERT_GE(index, 0) << SDL_GetError();
    SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    Pump(in, 1);
    ASSERT_TRUE(in.GetPads().IsConnected(0));
    EXPECT_EQ(in.GetPads().Kind(0), PadKind::Gamepad);
    EXPECT_FALSE(in.GetPads().Name(0).empty());

    // SDL finds a joystick by instance id only once it is open, so this has to follow the first
    // Pump, in which the input system opens the pad.
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(joy, nullptr);
    SDL_JoystickSetVirtualButton(joy, 0, 1);  // the virtual pad's button 0 is "a"
    SDL_JoystickSetVirtualAxis(joy, 0, -32768);
    Pump(in, 2);
    EXPECT_TRUE(in.GetPads().GetButtonDown(0, PadButton::A));
    EXPECT_TRUE(interact.WasPressed());
    EXPECT_EQ(set.ActivePadSlot(), 0);
    // The raw value -32768 has to come out as exactly -1, though the positive side of the range
    // ends at 32767.
    EXPECT_FLOAT_EQ(in.GetPads().GetAxis(0, PadAxis::LeftX), -1.0f);
    EXPECT_EQ(in.LastDeviceKind(), InputKind::Controller);
    set.Vibrate(0.5f, 0.1f);  // virtual pads cannot rumble; must not fail loudly

    // The button is still held here, so unplugging the pad has to release the action by itself.
    SDL_JoystickDetachVirtual(index);
    Pump(in, 3);
    EXPECT_FALSE(in.GetPads().IsConnected(0));
    EXPECT_TRUE(interact.WasReleased());
    EXPECT_EQ(changes, (std::vector<bool>{true, false}));
}

}  // namespace
}  // namespace engine::input
