/*
 * Runs action maps against scripted pad events and checks which callbacks fire and in what order.
 * Each test adds actions and bindings first, then loads a script and steps the input frame by
 * frame, since actions react inside the frame step. A button or stick action merges its bindings
 * into one state, and the callbacks follow that merged state rather than the single bindings.
 */
#include <gtest/gtest.h>

#include "engine/input/action_map.h"
#include "input_test_support.h"

namespace engine::input {
namespace {

TEST(ActionMap, ButtonPerformedAndCancelled) {
    InputSystem in;
    ActionMap map(in, "Player");
    ButtonAction& use = map.AddButton("Use");
    use.AddBinding(Binding::FromPadButton(PadButton::B));
    use.AddBinding(Binding::FromPadAxis(PadAxis::RightTrigger, 1));
    std::vector<std::string> log;
    // The pressed state is logged as the callback sees it. On frame 6 the button goes down and up
    // within one frame, so performed already reads 0 there.
    use.performed.Add([&](const ButtonAction& a) { log.push_back("performed " + std::to_string(a.IsPressed())); });
    use.cancelled.Add([&](const ButtonAction& a) { log.push_back("cancelled " + std::to_string(a.IsPressed())); });
    testing::Play(in, "1 pad 0 added\n2 pad 0 button down b\n3 pad 0 axis righttrigger 1\n4 pad 0 button up b\n"
                      "5 pad 0 axis righttrigger 0\n6 pad 0 button down b\n6 pad 0 button up b\n");
    for (std::uint64_t f = 1; f <= 6; ++f) {
        in.BeginFrame(f, testing::kDt);
        if (f == 2) {
            EXPECT_TRUE(use.WasPressedThisFrame());
        }
        if (f == 3) {
            EXPECT_FALSE(use.WasPressedThisFrame()) << "still held through the trigger";
        }
    }
    // B starts the press on frame 2 and the trigger joins on frame 3. Letting go of B on frame 4
    // logs nothing, as the trigger still holds the action until frame 5.
    EXPECT_EQ(log, (std::vector<std::string>{"performed 1", "cancelled 0", "performed 0", "cancelled 0"}));
}

TEST(ActionMap, StickPerformedOnEveryChangeCancelledAtRest) {
    InputSystem in;
    ActionMap map(in, "Player");
    Vector2Action& move = map.AddVector2("Move");
    move.AddStick(PadStick::Left);
    move.AddComposite(Binding::FromPadButton(PadButton::DpadUp), Binding::FromPadButton(PadButton::DpadDown),
                      Binding::FromPadButton(PadButton::DpadLeft), Binding::FromPadButton(PadButton::DpadRight));
    std::vector<Vec2> performed;
    int cancelled = 0;
    move.performed.Add([&](Vec2 v) { performed.push_back(v); });
    move.cancelled.Add([&](Vec2) { ++cancelled; });
    testing::Play(in, "1 pad 0 added\n2 pad 0 axis lefty -0.1\n"  // dead zone: nothing
                      "3 pad 0 axis lefty -1\n4 pad 0 axis leftx 1\n5 pad 0 axis leftx 0\n5 pad 0 axis lefty 0\n"
                      "6 pad 0 button down dpright\n");
    testing::RunFrames(in, 1, 6);
    // Frames 3, 4 and 6 perform. Both axes return to 0 on frame 5, which counts as one cancel with
    // no half-way value reported between the two events.
    ASSERT_EQ(performed.size(), 3u);
    // The script's lefty is negative for up, so the action has to flip the sign.
    EXPECT_NEAR(performed[0].y, 1.0f, 1e-5) << "up is positive y";
    EXPECT_NEAR(performed[1].Length(), 1.0f, 1e-5) << "the diagonal is clamped";
    EXPECT_EQ(performed[2], (Vec2{1, 0}));
    EXPECT_EQ(cancelled, 1);
    EXPECT_EQ(move.Value(), (Vec2{1, 0}));
}

TEST(ActionMap, LookupByNameAndKind) {
    InputSystem in;
    ActionMap map(in, "Player");
    map.AddButton("Start");
    map.AddVector2("Aim");
    EXPECT_NE(map.FindButton("Start"), nullptr);
    // Aim exists, but as a two-axis action, so the button lookup must not return it.
    EXPECT_EQ(map.FindButton("Aim"), nullptr);
    EXPECT_NE(map.FindVector2("Aim"), nullptr);
    EXPECT_EQ(map.FindAction("Interaction"), nullptr);
}

TEST(ActionMap, DisablingReturnsEverythingToRest) {
    InputSystem in;
    ActionMap map(in, "Player");
    ButtonAction& start = map.AddButton("Start");
    start.AddBinding(Binding::FromPadButton(PadButton::Start));
    int cancelled = 0;
    start.cancelled.Add([&](const ButtonAction&) { ++cancelled; });
    testing::Play(in, "1 pad 0 added\n1 pad 0 button down start\n");
    in.BeginFrame(1, testing::kDt);
    EXPECT_TRUE(start.IsPressed());
    // The script never lets go of the button, so the release and its cancelled callback come from
    // disabling alone.
    map.SetEnabled(false);
    in.BeginFrame(2, testing::kDt);
    EXPECT_FALSE(start.IsPressed());
    EXPECT_EQ(cancelled, 1);
}

}  // namespace
}  // namespace engine::input
