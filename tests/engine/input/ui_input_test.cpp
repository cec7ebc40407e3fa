/*
 * Checks the menu input that InputSystem derives each frame from keys and pads: direction steps,
 * submit and cancel. Scripts press the controls at fixed frames, and the tests read the result
 * after BeginFrame for that same frame.
 */
#include <gtest/gtest.h>

#include "engine/input/action_set.h"
#include "input_test_support.h"

namespace engine::input {
namespace {

TEST(UiInputFeed, MoveStepsThenRepeatsWhileHeld) {
    InputSystem in;
    testing::Play(in, "1 key down DownArrow\n60 key up DownArrow\n"
                      "70 pad 0 added\n70 pad 0 axis leftx 0.8\n71 pad 0 axis leftx -0.8\n72 pad 0 axis leftx 0.3\n");
    std::vector<std::uint64_t> steps;
    for (std::uint64_t f = 1; f <= 60; ++f) {
        in.BeginFrame(f, testing::kDt);
        if (in.Ui().move != NavDirection::None) {
            EXPECT_EQ(in.Ui().move, NavDirection::Down);
            steps.push_back(f);
        }
    }
    // One step comes at once, the next after 30 frames (0.5 s at 60 frames a second), then one
    // every 6 frames (0.1 s). The next would fall on 61, but the key is released at 60.
    EXPECT_EQ(steps, (std::vector<std::uint64_t>{1, 31, 37, 43, 49, 55}));
    testing::RunFrames(in, 61, 70);
    EXPECT_EQ(in.Ui().move, NavDirection::Right);
    in.BeginFrame(71, testing::kDt);
    EXPECT_EQ(in.Ui().move, NavDirection::Left) << "a new direction steps at once";
    in.BeginFrame(72, testing::kDt);
    EXPECT_EQ(in.Ui().move, NavDirection::None) << "below the stick threshold";
    EXPECT_EQ(in.Ui().moveVector, (Vec2{}));
}

TEST(UiInputFeed, SubmitAndCancelFromKeysAndPad) {
    InputSystem in;
    testing::Play(in, "1 key down Return\n2 pad 0 added\n2 pad 0 button down b\n3 key down Space\n");
    in.BeginFrame(1, testing::kDt);
    EXPECT_TRUE(in.Ui().submit);
    EXPECT_FALSE(in.Ui().cancel);
    in.BeginFrame(2, testing::kDt);
    EXPECT_FALSE(in.Ui().submit) << "only on the frame it went down";
    EXPECT_TRUE(in.Ui().cancel);
    // Takes Space out of the submit keys just before it is pressed. Return is still held from
    // frame 1 and does not submit again.
    in.UiConfig().submitKeys = {Key::Return};
    in.BeginFrame(3, testing::kDt);
    EXPECT_FALSE(in.Ui().submit);
}

TEST(UiInputFeed, KeyTakenByABindingCaptureDoesNotSubmit) {
    InputSystem in;
    ActionSet set(in);
    Action& a = set.CreateAction("Interact");
    a.AddDefaultBinding(Binding::FromKey(Key::Z));
    testing::Play(in, "2 key down Return\n3 key up Return\n4 key down Return\n");
    in.BeginFrame(1, testing::kDt);
    a.ListenForBinding();
    // The capture takes this Return press, so the menu must not act on it too.
    in.BeginFrame(2, testing::kDt);
    EXPECT_EQ(a.FirstKey(), Key::Return);
    EXPECT_FALSE(in.Ui().submit);
    // Return is released on frame 3 and pressed anew on 4. It now submits and also triggers the
    // action it was just bound to.
    testing::RunFrames(in, 3, 4);
    EXPECT_TRUE(in.Ui().submit) << "afterwards the key works for menus again";
    EXPECT_TRUE(a.WasPressed());
}

}  // namespace
}  // namespace engine::input
