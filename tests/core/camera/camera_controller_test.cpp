// The gameplay camera: its lead and lean, its bounds, its shakes against the
// option, and the camera in the booted game following the player in the
// barn, a map larger than the screen.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "booted_game.h"
#include "core/base/seam.h"
#include "core/camera/camera_controller.h"
#include "core/hub/game_manager.h"
#include "core/hub/map_object.h"
#include "core/seams/core_camera.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/scene/asset.h"
#include "engine/time/time.h"
#include "core/seams/train_run.h"
#include "player/character/player_controller.h"
#include "scene_search.h"
#include "ui/options/options_manager.h"

namespace {

using core::camera::CameraController;
using engine::Rect;
using engine::Vec2;

// LeadTarget makes the input a unit vector, scales it by movementOffset, and with a focus takes
// the midpoint of that lead and the vector to the focus. For input (1, 0) and a focus 4 units to
// the right, the lead is 0.5 and the result (0.5 + 4) / 2 = 2.25.
TEST(CameraLead, TargetFollowsInputAndLeansHalfwayToTheFocus) {
    CameraController c;  // movementOffset 0.5
    struct Case {
        Vec2 input;
        bool panning;
        bool focus;
        // Relative to the followed point, not a world position. It is read only when focus is set.
        Vec2 toFocus;
        Vec2 want;
    };
    const Case cases[] = {
        {{0, 0}, true, false, {}, {0, 0}},
        {{1, 0}, true, false, {}, {0.5f, 0}},
        {{0, -1}, true, false, {}, {0, -0.5f}},
        {{3, 4}, true, false, {}, {0.3f, 0.4f}},    // made unit length first
        {{1e-6f, 0}, true, false, {}, {0, 0}},      // too short to have a direction
        {{1, 0}, false, false, {}, {0, 0}},         // panning off: centred
        {{1, 0}, true, true, {4, 0}, {2.25f, 0}},   // halfway between the lead and the focus
        {{0, 0}, true, true, {-2, 6}, {-1, 3}},
        {{1, 0}, false, true, {2, 2}, {1, 1}},      // panning off still leans
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "input (" << k.input.x << ", " << k.input.y << ") panning " << k.panning
                                        << " focus " << k.focus);
        // A null pointer means no focus. That is not the same as a focus at (0, 0), which would
        // halve the lead.
        const Vec2 got = c.LeadTarget(k.input, k.panning, k.focus ? &k.toFocus : nullptr);
        EXPECT_NEAR(got.x, k.want.x, 1e-5f);
        EXPECT_NEAR(got.y, k.want.y, 1e-5f);
    }
    // The clamp works on one axis value at a time and is symmetric, so with a maximum of 2 the
    // range is -2 to 2, and a value inside it comes back unchanged.
    c.offsetMax = 2;
    EXPECT_EQ(c.ClampToMaxOffset(3), 2);
    EXPECT_EQ(c.ClampToMaxOffset(-7), -2);
    EXPECT_EQ(c.ClampToMaxOffset(0.5f), 0.5f);
}

TEST(CameraBounds, KeptInsideTheMapAndCentredOnAMapSmallerThanTheView) {
    // The rect's y is its lower edge, with y growing upwards, so the map spans -32 to 0
    // vertically.
    const Rect map{0, -32, 56, 32};  // the barn: 56 x 32 units, top-left at the origin
    // With this half view the centre may lie between 13.33 and 56 - 13.33 = 42.67 across, and
    // between -32 + 7.5 = -24.5 and -7.5 down. The expected values below are these limits.
    const Vec2 half{13.33f, 7.5f};
    struct Case {
        Vec2 centre, want;
    };
    const Case cases[] = {
        {{28, -16}, {28, -16}},         // inside: untouched
        {{1, -3}, {13.33f, -7.5f}},     // the top-left corner
        {{60, -40}, {42.67f, -24.5f}},  // beyond the bottom-right corner
        {{20, -1}, {20, -7.5f}},        // the top edge only
    };
    for (const Case& k : cases) {
        const Vec2 got = CameraController::KeepInside(k.centre, half, map);
        EXPECT_NEAR(got.x, k.want.x, 1e-3f) << k.centre.x << ", " << k.centre.y;
        EXPECT_NEAR(got.y, k.want.y, 1e-3f) << k.centre.x << ", " << k.centre.y;
    }
    // A map of 24 x 14 units in a view of 26.7 x 15: centred on both axes.
    const Vec2 small = CameraController::KeepInside({3, -2}, half, {0, -14, 24, 14});
    // The limits cross when the map is smaller than the view: 13.33 would be the least x and 24 -
    // 13.33 = 10.67 the greatest. The middle of the map is used instead, 24 / 2 = 12 and -14 + 14
    // / 2 = -7.
    EXPECT_FLOAT_EQ(small.x, 12);
    EXPECT_FLOAT_EQ(small.y, -7);
}

// Boots the real game in the Main scene for each test, since gtest builds a fresh fixture object
// every time. Tests drive the camera either through the game manager or directly through its
// fields, and advance it with game.Step().
class GameCamera : public testing::Test {
protected:
    test_support::BootedGame game{"Main"};
    CameraController* camera = nullptr;
    ui::options::OptionsManager* options = nullptr;

    void SetUp() override {
        // A fatal failure here keeps the test body from running, but TearDown still runs, which is
        // why it checks options for null.
        ASSERT_TRUE(game.Booted());
        game.Step(30);
        // The seam only knows the camera's interface, while the tests read concrete fields such as
        // shakeAmount. The cast gives null both when nothing is connected and when the connected
        // camera is of another class.
        camera = dynamic_cast<CameraController*>(core::base::Seam<core::seams::GameCamera>::Get());
        ASSERT_NE(camera, nullptr) << "no camera connected to the game manager";
        options = ui::options::OptionsManager::Instance();
        ASSERT_NE(options, nullptr);
    }
    // Tests end with the option at 0 or after time was stopped, so both are put back to 1 rather
    // than left for whatever runs next.
    void TearDown() override {
        if (options) options->SetScreenshake(1);
        engine::Time::SetTimeScale(1);
    }
};

// Two position shakes in a row must leave the larger, not the sum or the latest. With the option
// at 0.5, shakes of 0.3 and 0.2 become 0.15 and 0.1, and 0.15 stays. An option of 2 enlarges a
// shake, so 0.1 becomes 0.2.
TEST_F(GameCamera, ShakesTakeTheLargerAmountScaledByTheOption) {
    auto* gm = core::hub::GameManager::Instance();
    struct Case {
        float option, first, second, want;
    };
    const Case cases[] = {
        {1, 0.3f, 0.2f, 0.3f}, {1, 0.2f, 0.3f, 0.3f}, {0.5f, 0.3f, 0.2f, 0.15f}, {0, 0.3f, 5, 0}, {2, 0.1f, 0, 0.2f},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(testing::Message() << "option " << k.option);
        // Zeroed for each row, because a larger amount left by the row before would win over this
        // row's shakes. No frame is stepped within the loop, so decay plays no part in the
        // numbers.
        camera->shakeAmount = camera->rotShakeAmount = 0;
        options->SetScreenshake(k.option);
        gm->CameraShake(k.first);
        gm->CameraShake(k.second);
        gm->CameraRotShake(k.first * 10);
        EXPECT_FLOAT_EQ(camera->shakeAmount, k.want);
        EXPECT_FLOAT_EQ(camera->rotShakeAmount, k.option * k.first * 10);
    }
    // With the option at 0 nothing moves or turns the camera off the followed point.
    options->SetScreenshake(0);
    camera->shakeAmount = camera->rotShakeAmount = 0;
    // New shakes are asked for before every frame, so the stillness comes from the option and not
    // from an earlier shake having died away.
    for (int i = 0; i < 5; ++i) {
        gm->CameraShake(1);
        gm->CameraRotShake(30);
        game.Step();
        EXPECT_EQ(camera->LastShakeOffset().x, 0);
        EXPECT_EQ(camera->LastShakeOffset().y, 0);
        EXPECT_EQ(camera->LastShakeAngle(), 0);
        EXPECT_EQ(camera->transform().RotationZ(), 0);
    }
}

// Each frame keeps nine tenths of the amount: 0.5 becomes 0.45 after one frame, 0.405 after two
// and about 0.266 after six. The decay counts frames, not seconds.
TEST_F(GameCamera, ShakeDecaysPerFrameAndStaysWithinItsAmount) {
    camera->Shake(0.5f);
    camera->RotShake(10);
    bool moved = false;
    for (int n = 1; n <= 6; ++n) {
        // The offset and angle of a frame are held against the amounts from before it, since the
        // amounts have already shrunk when Step() returns.
        const float before = camera->shakeAmount, beforeRot = camera->rotShakeAmount;
        game.Step();
        EXPECT_LE(std::abs(camera->LastShakeOffset().x), before + 1e-6f);
        EXPECT_LE(std::abs(camera->LastShakeAngle()), beforeRot + 1e-6f);
        EXPECT_NEAR(camera->shakeAmount, 0.5f * std::pow(0.9f, static_cast<float>(n)), 1e-5f);
        // Collected over all six frames, so a single frame that happens to land on zero does not
        // fail the test.
        moved = moved || camera->LastShakeOffset().x != 0 || camera->LastShakeAngle() != 0;
    }
    EXPECT_TRUE(moved) << "a shake that never moves the camera";
}

TEST_F(GameCamera, APauseHoldsTheOffsetAndAPopupDropsTheShakes) {
    // Set by hand to a place the lead would not choose without input, so any easing during the
    // pause would show as a change.
    camera->currentOffsetPosition = {1, -1, 0};
    camera->Shake(0.4f);
    auto* gm = core::hub::GameManager::Instance();
    gm->Pause(true);
    // The pause flag alone does not stop time. The time scale becomes 0 in a frame, so frames have
    // to pass before the check below.
    game.Step(3);
    ASSERT_EQ(engine::Time::timeScale(), 0);
    EXPECT_FLOAT_EQ(camera->currentOffsetPosition.x, 1);
    EXPECT_FLOAT_EQ(camera->currentOffsetPosition.y, -1);
    EXPECT_FLOAT_EQ(camera->shakeAmount, 0.4f);  // held: neither shaken nor dropped
    EXPECT_EQ(camera->LastShakeOffset().x, 0);
    gm->Unpause();

    engine::GameObject* stopper = engine::GameObject::Create("TimeStopper");
    // Time is stopped again, this time by an object and not by the pause. The camera has to tell
    // the two apart: the 0.4 that survived the pause is now cleared to 0.
    gm->SetObjectStoppingTime(stopper);
    game.Step(2);
    EXPECT_EQ(camera->shakeAmount, 0);
    gm->SetObjectStoppingTime(nullptr);
    engine::GameObject::Destroy(stopper);
}

// A train run under way, as the camera asks it.
struct OnTrain : core::seams::TrainMode {
    bool IsTrainMode() const override { return true; }
    const core::hub::MapObject* GetNextLevel() override { return nullptr; }
    bool IsTrainCar(const core::hub::MapObject*) const override { return true; }
    void SetCurrentMap(const core::hub::MapObject*, bool) override {}
    void ClearDisplayedTrinket() override {}
    bool IsDailyRunActive() const override { return false; }
    void FetchDailyChallenge() override {}
    void ShowRadioDialogue(const core::hub::MapObject*) override {}
    bool ShouldGetCarePackage() const override { return false; }
    void GiveCarePackage() override {}
    bool IsRoomClear(const engine::GameObject*) const override { return true; }
};

TEST_F(GameCamera, OnATrainAThunkEveryQuarterSecondShakesVertically) {
    OnTrain train;
    core::base::Seam<core::seams::TrainMode>::Connect(&train);
    // The same second is played with full shake and with none, so the second pass shows that the
    // option silences the rumble while onTrain stays true.
    for (float option : {1.0f, 0.0f}) {
        SCOPED_TRACE(testing::Message() << "option " << option);
        options->SetScreenshake(option);
        // Lets the camera notice the train and the new option before the first amount is taken as
        // the starting point.
        game.Step(2);
        std::vector<int> thunks;  // frames of the thunks
        float before = camera->trainShakeAmount, largest = 0;
        for (int i = 0; i < 60; ++i) {  // one second of game time
            game.Step();
            // A thunk is seen as a rise in the amount, which otherwise falls from frame to frame.
            // The frame index is kept to measure the spacing.
            if (camera->trainShakeAmount > before) thunks.push_back(i);
            before = camera->trainShakeAmount;
            largest = std::max(largest, std::abs(camera->LastShakeOffset().y));
            EXPECT_EQ(camera->LastShakeOffset().x, 0) << "the rumble is vertical";
        }
        EXPECT_TRUE(camera->onTrain);
        if (option > 0) {
            // A second holds about four thunks at 0.25 s each. Three are enough here, because the
            // first may fall before the window opens. The spacing may be off by one frame, as the
            // interval need not end exactly on a frame.
            ASSERT_GE(thunks.size(), 3u);
            for (size_t k = 1; k < thunks.size(); ++k)  // 0.25 s at 60 frames a second
                EXPECT_NEAR(thunks[k] - thunks[k - 1], 15, 1) << "thunk " << k;
        } else {
            EXPECT_TRUE(thunks.empty()) << "a rumble with screen shake off";
        }
        // The limit scales with the option: 0.125 units at 1, and nothing beyond the rounding
        // tolerance at 0.
        EXPECT_LE(largest, 0.125f * option + 1e-6f);
        if (option > 0) EXPECT_GT(largest, 0);
    }
    core::base::Seam<core::seams::TrainMode>::Disconnect(&train);
    // One frame without the train must clear the rumble outright. Mere decay would leave a
    // remainder above 0.
    game.Step();
    EXPECT_FALSE(camera->onTrain);
    EXPECT_EQ(camera->trainShakeAmount, 0);
}

TEST_F(GameCamera, FollowsThePlayerWithItsLeadAndKeepsInsideTheBarn) {
    auto* gm = core::hub::GameManager::Instance();
    options->SetScreenshake(0);
    const auto* barn = engine::Assets::Get<core::hub::MapObject>("Database/Maps/demo_barn");
    ASSERT_NE(barn, nullptr);
    // Map and spawner are chosen before the load, so that the reloaded Main scene opens in the
    // barn at that doorway.
    gm->SetCurrentMapObject(barn);
    gm->SetCurrentSpawnerIndex("grove_barn");
    core::base::Seam<core::seams::SceneLoader>::Get()->LoadScene("Main", camera->gameObject()->scene(),
                                                                 core::base::LoadingScreenType::Fade, false);
    game.Step(2);
    // Waits at most 600 frames, ten seconds of game time, so a load that never ends fails the
    // checks below instead of hanging the test. The 60 frames after it let the new scene settle.
    for (int i = 0; i < 600 && core::seams::IsSceneLoading(); ++i) game.Step();
    game.Step(60);
    // The load unloaded the scene that held the old camera, so the pointer from SetUp must not be
    // used any more and is fetched again from the seam.
    camera = dynamic_cast<CameraController*>(core::base::Seam<core::seams::GameCamera>::Get());
    ASSERT_NE(camera, nullptr);
    auto* cam = camera->GetComponent<engine::render::Camera>();
    auto* player = player::character::PlayerController::Connected();
    ASSERT_TRUE(cam && player);

    // At the doorway on the left wall the view stops at the map's left edge,
    // and stays within its top and bottom.
    const float halfW = cam->ViewHalfWidth(), halfH = cam->ViewHalfHeight();
    // The position is the centre of the view, so a left edge at x = 0 puts the camera at half the
    // view's width.
    EXPECT_NEAR(camera->transform().Position().x, halfW, 1e-3f);
    const float y = camera->transform().Position().y;
    EXPECT_LE(y, -halfH + 1e-3f);
    EXPECT_GE(y, -32 + halfH - 1e-3f);

    // In the middle of the barn it centres on the player plus its lead.
    player->transform().SetPosition({28, -16, player->transform().Position().z});
    game.Step(2);
    const engine::Vec3 at = player->transform().Position();
    EXPECT_NEAR(camera->transform().Position().x, at.x + camera->currentOffsetPosition.x, 1e-3f);
    EXPECT_NEAR(camera->transform().Position().y, at.y + camera->currentOffsetPosition.y, 1e-3f);
    EXPECT_LE(std::abs(camera->currentOffsetPosition.x), camera->offsetMax + 1e-6f);

    // The screen-filling dressing goes where the view goes.
    engine::GameObject* dark = test_support::FindNamed(game.runtime(), "Darkness");
    ASSERT_NE(dark, nullptr);
    EXPECT_NEAR(dark->transform().Position().x, camera->transform().Position().x, 1e-4f);
    EXPECT_NEAR(dark->transform().Position().y, camera->transform().Position().y, 1e-4f);

    // What the game calls on screen: the view at the logical resolution, kept
    // inside the map the same way, unshaken, and the same in any window.
    player->transform().SetPosition({1, -16, player->transform().Position().z});
    // Two seconds for the lead to come to rest, since the logical views compared below are taken
    // at different frames.
    game.Step(120);
    engine::Rect logical;
    ASSERT_TRUE(camera->GetLogicalView(logical));
    const engine::Vec2 half = cam->LogicalViewHalfSize();
    EXPECT_NEAR(half.x / half.y, 640.0f / 360.0f, 1e-5f);
    EXPECT_NEAR(logical.x, 0, 1e-3f) << "stops at the map's left edge";
    EXPECT_NEAR(logical.width, 2 * half.x, 1e-4f);
    // Shake is switched on again so that the comparison below really tests that the logical view
    // ignores it.
    options->SetScreenshake(1);
    // One very wide and one very tall window, neither near 16:9. The logical view must keep its
    // size and left edge in both.
    for (engine::Vec2 size : {engine::Vec2{1920, 400}, engine::Vec2{300, 900}}) {
        engine::render::Camera::SetTargetSize(static_cast<int>(size.x), static_cast<int>(size.y));
        camera->Shake(1);
        game.Step();
        engine::Rect other;
        ASSERT_TRUE(camera->GetLogicalView(other));
        EXPECT_NEAR(other.x, logical.x, 1e-3f) << size.x << "x" << size.y;
        EXPECT_NEAR(other.y, logical.y, 0.05f) << "only the slow lead moves it";
        EXPECT_NEAR(other.width, logical.width, 1e-4f);
    }
    // The target size is static, shared by all cameras, so it is set back to the logical
    // resolution.
    engine::render::Camera::SetTargetSize(640, 360);
}

}  // namespace
