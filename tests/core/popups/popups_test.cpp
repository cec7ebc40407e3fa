// The popup spawner and the prompts in the real Main scene: one popup at a
// time with game time stopped while it is up, kept popups, the button
// callbacks, a popup that destroys itself, the warm-up, and prompt rows that
// follow the connected device.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "booted_game.h"
#include "core/hub/game_manager.h"
#include "core/popups/pool.h"
#include "core/popups/popup_base.h"
#include "core/popups/popup_spawner_controller.h"
#include "core/popups/prompt_manager.h"
#include "engine/object/game_object.h"
#include "engine/object/type_info.h"
#include "engine/render/sprite.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "input/devices/device_manager.h"

namespace test_popups {

// A popup destroyed when lost; keeps the callbacks it was given.
class PlainTestPopup : public core::popups::PopupBase {
    SPROUT_COMPONENT(PlainTestPopup)
public:
    std::function<void()> first, second;
    // The callbacks are moved into public fields, so a test can call them directly without driving
    // any button of the popup.
    void SetButtonCallbacks(std::function<void()> a, std::function<void()> b) override {
        first = std::move(a);
        second = std::move(b);
    }
    static void Describe(engine::TypeBuilder<PlainTestPopup>&) {}
};
// The template built in SetUp names this component by the string "PlainTestPopup", so that string
// and the registered class name have to stay the same.
SPROUT_REGISTER_COMPONENT(PlainTestPopup, core::popups::PopupBase)

// A kept popup counting its pool calls.
class PooledTestPopup : public core::popups::PopupBase, public core::popups::Pool {
    SPROUT_COMPONENT(PooledTestPopup)
public:
    // The two counters tell reuse from creation: showing a new popup leaves starts at 0, showing
    // the kept one again raises it, and each time it is put away closes goes up by one.
    int starts = 0, closes = 0;
    void StartPool() override { ++starts; }
    void ClosePool() override { ++closes; }
    static void Describe(engine::TypeBuilder<PooledTestPopup>&) {}
};
SPROUT_REGISTER_COMPONENT(PooledTestPopup, core::popups::PopupBase)

}  // namespace test_popups

namespace {

using core::hub::GameManager;
using core::popups::PopupSpawnerController;
using test_popups::PlainTestPopup;
using test_popups::PooledTestPopup;

// Boots a complete game for each test, adds the two test templates and looks up the manager and
// the spawner. Tests act through the GameManager and then check the spawner's own state. The
// pointers are not owned; they are good only as long as the game member lives.
class PopupsTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A failed ASSERT in SetUp makes gtest skip the test body, so the tests can use these
        // pointers without checking them again.
        ASSERT_TRUE(game.Booted());
        game.Step(5);  // the map is built and the player is in it
        // The returned template pointer is kept because it is both the argument of CreatePopup and
        // the key under which the spawner's poolPopup stores a kept popup.
        plain = engine::Templates::Add("TestPlainPopup", {{"name", "TestPlainPopup"},
                                                         {"components", {{{"type", "PlainTestPopup"}}}}});
        pooled = engine::Templates::Add("TestPooledPopup", {{"name", "TestPooledPopup"},
                                                           {"components", {{{"type", "PooledTestPopup"}}}}});
        gm = GameManager::Instance();
        ASSERT_NE(gm, nullptr);
        // The seam only gives the interface, while the tests need currentPopup and poolPopup of
        // the concrete controller, hence the cast. It also gives null if something else fills the
        // seam.
        spawner = dynamic_cast<PopupSpawnerController*>(core::base::Seam<core::seams::PopupSpawner>::Get());
        ASSERT_NE(spawner, nullptr) << "Main has a popup spawner";
    }

    test_support::BootedGame game;
    GameManager* gm = nullptr;
    PopupSpawnerController* spawner = nullptr;
    const engine::Template* plain = nullptr;
    const engine::Template* pooled = nullptr;
};

// Follows the popup slot and the clock through show, refusal, forced replacement and loss. The
// slot is checked right after each call, while the time scale is checked only after a frame has
// run.
TEST_F(PopupsTest, OnePopupAtATimeWithTimeStoppedWhileItIsUp) {
    ASSERT_EQ(gm->GetCurrentPopup(), nullptr);
    ASSERT_EQ(engine::Time::timeScale(), 1.0f);
    ASSERT_TRUE(gm->CreatePopup(plain, {}, {}, false));
    auto* first = dynamic_cast<PlainTestPopup*>(gm->GetCurrentPopup());
    ASSERT_NE(first, nullptr);
    // A popup lives under the spawner's object in the hierarchy and knows its spawner.
    EXPECT_EQ(first->gameObject()->parent(), spawner->gameObject());
    EXPECT_EQ(first->GetSpawner(), spawner);

    // A second one is refused and changes nothing.
    EXPECT_FALSE(gm->CreatePopup(pooled, {}, {}, false));
    EXPECT_EQ(gm->GetCurrentPopup(), first);
    game.Step();
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);
    // Exact comparison of the two doubles is fine here: with a time scale of 0 nothing is added to
    // game time, so not even a rounding difference may appear over the ten frames.
    const double gameTime = engine::Time::time();
    game.Step(10);
    EXPECT_EQ(engine::Time::time(), gameTime) << "game time stands still under a popup";

    // Forced: the old one goes (destroyed, not kept), the new one is shown.
    const engine::Ref<PlainTestPopup> old(first);
    ASSERT_TRUE(gm->CreatePopup(pooled, {}, {}, true));
    EXPECT_NE(dynamic_cast<PooledTestPopup*>(gm->GetCurrentPopup()), nullptr);
    // Destruction is complete only after the frame, so the Ref is read after it. The scale must
    // still be 0 then: time passes from the old popup's hold to the new one's without being
    // released.
    game.Step();
    EXPECT_FALSE(old) << "a popup that is not kept is destroyed when lost";
    EXPECT_EQ(engine::Time::timeScale(), 0.0f);

    gm->LosePopup();
    // The slot is empty at once, but the scale returns to 1 only with the next frame.
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
    game.Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    // One more frame is run before the clock is compared, because the frame that restores the
    // scale need not have advanced game time itself.
    game.Step();
    EXPECT_GT(engine::Time::time(), gameTime);
}

TEST_F(PopupsTest, RefusedWhilePausedAndWithoutTemplate) {
    gm->Pause(false);
    ASSERT_TRUE(gm->GetPaused());
    EXPECT_FALSE(gm->CreatePopup(plain, {}, {}, false));
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
    // The pause has to end first; otherwise the next refusal could come from the pause and would
    // say nothing about the missing template.
    gm->Unpause();
    EXPECT_FALSE(gm->CreatePopup(nullptr, {}, {}, false));
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
}

// Takes one popup through two rounds of show and lose. The counters go from starts 0, closes 1
// after the first round to starts 1, closes 2 after the second, with the same object throughout.
TEST_F(PopupsTest, KeptPopupIsReusedAndPutAwayNotDestroyed) {
    ASSERT_TRUE(gm->CreatePopup(pooled, {}, {}, false));
    auto* popup = dynamic_cast<PooledTestPopup*>(gm->GetCurrentPopup());
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->starts, 0) << "a new popup is not restarted";
    gm->LosePopup();
    game.Step();
    const engine::Ref<PooledTestPopup> kept(popup);
    ASSERT_TRUE(kept) << "kept, not destroyed";
    EXPECT_FALSE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->closes, 1);

    ASSERT_TRUE(gm->CreatePopup(pooled, {}, {}, false));
    // Equal pointers prove the reuse: the second request for the same template brings back the
    // inactive instance instead of building another.
    EXPECT_EQ(gm->GetCurrentPopup(), popup);
    EXPECT_TRUE(popup->gameObject()->activeSelf());
    EXPECT_EQ(popup->starts, 1);
    gm->LosePopup();
    // No frame is stepped before this check, so ClosePool has to run inside LosePopup itself.
    EXPECT_EQ(popup->closes, 2);
}

TEST_F(PopupsTest, ButtonCallbacksReachThePopup) {
    int pressed = 0;
    // The weights 1 and 10 make the sum tell the calls apart: 11 means each callback ran once,
    // while 2 or 20 would mean that one of them sat in both slots.
    ASSERT_TRUE(gm->CreatePopup(plain, [&] { pressed += 1; }, [&] { pressed += 10; }, false));
    auto* popup = dynamic_cast<PlainTestPopup*>(gm->GetCurrentPopup());
    ASSERT_TRUE(popup && popup->first && popup->second);
    popup->first();
    popup->second();
    EXPECT_EQ(pressed, 11);
}

// Destroys the popup's object directly, without LosePopup, so the release has to come from the
// popup's own end. Three holders must let go: the manager's current popup, the spawner's
// currentPopup and objectStoppingTime.
TEST_F(PopupsTest, PopupThatDestroysItselfReleasesTheSpawnerAndTime) {
    ASSERT_TRUE(gm->CreatePopup(plain, {}, {}, false));
    auto* popup = gm->GetCurrentPopup();
    // This frame lets the popup really stop time first; without it the later check for a scale of
    // 1 could pass without anything having been released.
    game.Step();
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    engine::GameObject::Destroy(popup->gameObject());
    game.Step();
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
    EXPECT_EQ(spawner->currentPopup.Get(), nullptr);
    EXPECT_EQ(gm->objectStoppingTime.Get(), nullptr);
    game.Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f) << "the game never stays frozen";
    EXPECT_TRUE(gm->CreatePopup(plain, {}, {}, false));

    // A kept popup destroyed the same way is dropped from the pool too.
    gm->LosePopup();
    ASSERT_TRUE(gm->CreatePopup(pooled, {}, {}, false));
    engine::GameObject* kept = gm->GetCurrentPopup()->gameObject();
    engine::GameObject::Destroy(kept);
    game.Step();
    // A stale pool entry would make the next request for this template reach for a destroyed
    // object, so the entry must be gone before the popup is created again.
    EXPECT_EQ(spawner->poolPopup.count(pooled), 0u);
    ASSERT_TRUE(gm->CreatePopup(pooled, {}, {}, false));
    EXPECT_NE(gm->GetCurrentPopup(), nullptr);
}

// Hiding the object is enough to free the slot. GetCurrentPopup gives null without a frame in
// between, and a later popup is accepted although it is not forced.
TEST_F(PopupsTest, DeactivatedPopupStopsCountingAndHoldingTime) {
    ASSERT_TRUE(gm->CreatePopup(plain, {}, {}, false));
    gm->GetCurrentPopup()->gameObject()->SetActive(false);
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
    game.Step();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
    EXPECT_TRUE(gm->CreatePopup(pooled, {}, {}, false));
}

TEST_F(PopupsTest, TouchSticksHiddenWhilePopupsAreUp) {
    auto* devices = input::devices::DeviceManager::Instance();
    ASSERT_NE(devices, nullptr);
    // The starting value is read rather than assumed, because the test relies only on changes. For
    // a start of n the count runs n-1, n, n-1, n, so each popup must give back exactly what it
    // took, whether it is kept or destroyed.
    const int before = devices->touchStickCountEnable;
    ASSERT_TRUE(gm->CreatePopup(pooled, {}, {}, false));
    EXPECT_EQ(devices->touchStickCountEnable, before - 1);
    gm->LosePopup();  // kept: deactivated
    EXPECT_EQ(devices->touchStickCountEnable, before);
    ASSERT_TRUE(gm->CreatePopup(plain, {}, {}, false));
    EXPECT_EQ(devices->touchStickCountEnable, before - 1);
    gm->LosePopup();  // destroyed
    // The kept popup gave its count back at once on deactivation; the destroyed one is checked
    // after a frame, when its destruction has been carried out.
    game.Step();
    EXPECT_EQ(devices->touchStickCountEnable, before);
}

// The test creates no popup itself: the entry must already be there after the frames stepped in
// SetUp, inactive, neither filling the popup slot nor stopping time.
TEST_F(PopupsTest, WarmUpKeepsTheDialoguePopupBeforeItIsNeeded) {
    const engine::Template* dialogue = engine::Templates::Get("DialoguePopup");
    ASSERT_NE(dialogue, nullptr);
    // This must come before the lookup below, since operator[] on a missing key would insert an
    // empty entry that is then dereferenced.
    ASSERT_EQ(spawner->poolPopup.count(dialogue), 1u);
    EXPECT_FALSE(spawner->poolPopup[dialogue]->gameObject()->activeSelf());
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

// --- prompts ---------------------------------------------------------------------

class PromptsTest : public PopupsTest {
protected:
    // The base SetUp runs first because it boots the game that the prompt manager and its handler
    // belong to.
    void SetUp() override {
        PopupsTest::SetUp();
        prompts = core::popups::PromptManager::Instance();
        ASSERT_NE(prompts, nullptr);
        handler = prompts->promptHandlerController.Get();
        ASSERT_NE(handler, nullptr) << "Main's prompt handler is connected";
    }
    // Reads the shown texts in row order, so a comparison checks both which prompts are up and
    // their sequence. The shown name differs from the prompt's id: "swap" appears as "Swap".
    std::vector<std::string> RowNames() {
        std::vector<std::string> names;
        for (auto& row : handler->promptControllers) names.push_back(row->nameText->text());
        return names;
    }
    core::popups::PromptManager* prompts = nullptr;
    core::popups::PromptHandlerController* handler = nullptr;
};

// Replaces the rows, empties them, then lets a popup clear them. The handler's own list changes
// within the call, while the row objects under content are counted only after a frame, when the
// replaced ones are gone.
TEST_F(PromptsTest, RowsFollowTheListAndPopupsClearThem) {
    // The player character shows its trip prompt once it is up.
    EXPECT_EQ(RowNames(), std::vector<std::string>{"Trip"});

    // Display takes pointers, so the prompts are locals that last until the end of the test rather
    // than temporaries.
    const core::seams::Prompt interact{"interact", core::seams::PromptInput::Interact};
    const core::seams::Prompt swap{"swap", core::seams::PromptInput::Swap};
    prompts->Display({&swap, &interact});
    EXPECT_EQ(RowNames(), (std::vector<std::string>{"Swap", "Interact"}));
    game.Step();
    EXPECT_EQ(handler->content->children().size(), 2u) << "the old rows are gone";

    prompts->Display({});
    EXPECT_TRUE(handler->promptControllers.empty());
    game.Step();
    EXPECT_TRUE(handler->content->children().empty());

    // One row is put up first so that opening the popup has something to clear.
    prompts->Display({&interact});
    ASSERT_TRUE(gm->CreatePopup(plain, {}, {}, false));
    EXPECT_TRUE(handler->promptControllers.empty()) << "opening a popup clears the prompts";
    game.Step(2);
    EXPECT_TRUE(handler->promptControllers.empty()) << "and they stay away while it is up";
    gm->LosePopup();
    // The test makes no Display call here; the "Trip" row has to be put back by the running game
    // within these frames.
    game.Step(3);
    EXPECT_EQ(RowNames(), std::vector<std::string>{"Trip"}) << "the player's prompts come back";
}

// Takes the same two rows from keyboard to gamepad, through a change of button style, and back to
// keyboard. The key cap with its text and the button icon exclude each other in each state.
TEST_F(PromptsTest, RowsSwitchBetweenKeyNamesAndButtonIcons) {
    const core::seams::Prompt interact{"interact", core::seams::PromptInput::Interact};
    const core::seams::Prompt use{"attack", core::seams::PromptInput::Use};
    prompts->Display({&interact, &use});
    auto* groupOf = handler->canvasGroup.Get();
    ASSERT_NE(groupOf, nullptr);
    game.Step();
    EXPECT_EQ(groupOf->alpha, 0.0f) << "prompts are for gamepad players";
    // Looks the row up anew on each use, so the checks still hit the current row if the handler
    // has rebuilt its list.
    auto row = [&](size_t i) { return handler->promptControllers[i].Get(); };
    // Keyboard: the bound key's name in upper case on its key cap (the
    // Interact prompt names the Use action's key while confirm is not flipped).
    EXPECT_EQ(row(0)->buttonText->text(), "X");
    EXPECT_EQ(row(1)->buttonText->text(), "Z");
    EXPECT_TRUE(row(0)->buttonBackImage->enabled());
    EXPECT_FALSE(row(0)->buttonImage->enabled());

    game.Events({"pad 0 added gamepad Xbox 360 Controller"});
    game.Step();
    auto* devices = input::devices::DeviceManager::Instance();
    ASSERT_TRUE(devices->IsHaveJoystick());
    EXPECT_EQ(groupOf->alpha, 1.0f);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_TRUE(row(i)->buttonImage->enabled());
        EXPECT_FALSE(row(i)->buttonBackImage->enabled());
        EXPECT_EQ(row(i)->buttonText->text(), "");
    }
    // Row 0 is the Interact prompt, so its picture is compared with the icon of the Interact
    // input, by sprite name.
    const auto* useIcon = devices->GetInputIcon(input::devices::DeviceInput::Interact);
    ASSERT_NE(useIcon, nullptr);
    EXPECT_EQ(row(0)->buttonImage->sprite, useIcon->name);

    // A new button style redraws the icons.
    const int style = devices->GetCurrentGamepadStyleIndex();
    // No frame is run before the next check, so the rows must redraw within this call. The check
    // after it makes sure that the picture really changed and not merely that both sides agree.
    devices->SetCurrentGamepadStyleIndex(style + 1);
    EXPECT_EQ(row(0)->buttonImage->sprite, devices->GetInputIcon(input::devices::DeviceInput::Interact)->name);
    EXPECT_NE(row(0)->buttonImage->sprite, useIcon->name);
    devices->SetCurrentGamepadStyleIndex(style);

    // Without a pad the prompt manager hides the whole handler; rows shown
    // again catch up with the device at once.
    game.Events({"pad 0 removed"});
    EXPECT_FALSE(handler->gameObject()->activeSelf());
    // The handler is switched on by hand, since removing the pad left it inactive. Its rows must
    // show key names already at this point, while the group's alpha is checked after a frame.
    handler->gameObject()->SetActive(true);
    EXPECT_EQ(row(0)->buttonText->text(), "X");
    EXPECT_FALSE(row(0)->buttonImage->enabled());
    game.Step();
    EXPECT_EQ(groupOf->alpha, 0.0f);
}

}  // namespace
