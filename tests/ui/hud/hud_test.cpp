// The HUD: hearts from health (ratios that never divide by zero), keys, the
// boss bar following a connected boss, the death announcement, the completion
// text at 0, one item and all, and the speedrun text, in the booted game.
#include <gtest/gtest.h>

#include <string>

#include "booted_game.h"
#include "combat/life/enemy_base.h"
#include "core/base/seam.h"
#include "core/hub/game_manager.h"
#include "core/seams/ui_hud.h"
#include "engine/object/game_object.h"
#include "engine/scene/asset.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/progress/document_object.h"
#include "player/progress/player_manager.h"
#include "scene_search.h"
#include "ui/hud/boss_health_bar_controller.h"
#include "ui/hud/completion_text_controller.h"
#include "ui/hud/death_overlay_controller.h"
#include "ui/hud/heart_controller.h"
#include "ui/hud/hearts_controller.h"
#include "ui/hud/keys_controller.h"
#include "ui/hud/speedrun_timer_controller.h"
#include "ui/options/options_manager.h"

namespace {

using player::progress::PlayerManager;
using ui::hud::HeartsController;

// Runs on a bare controller without the booted game, as the sums depend only on their arguments.
// Both values are health divided by health per heart, and the count rounds up: 7 at 2 per heart is
// 3.5 hearts, which needs 4 icons. Death empties the hearts but keeps their number.
TEST(HudHearts, HealthInHeartsAndEachHeartsFill) {
    HeartsController h;
    struct Case {
        int maxHealth, health, perHeart;
        bool dead;
        float maxHearts, hearts;
        int count;
    };
    const Case cases[] = {
        {12, 12, 4, false, 3, 3, 3},
        {7, 7, 2, false, 3.5f, 3.5f, 4},  // a last half heart
        {12, 6, 4, false, 3, 1.5f, 3},
        {12, 6, 4, true, 3, 0, 3},       // dead shows empty
        {12, 6, 0, false, 0, 0, 0},      // no health per heart: nothing, not a division by zero
        {12, 6, -4, false, 0, 0, 0},
        {0, 0, 4, false, 0, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.maxHealth << " of " << c.health << " at " << c.perHeart << " per heart");
        const auto got = h.HeartsFor(c.maxHealth, c.health, c.perHeart, c.dead);
        EXPECT_FLOAT_EQ(got.maxHearts, c.maxHearts);
        EXPECT_FLOAT_EQ(got.hearts, c.hearts);
        EXPECT_EQ(HeartsController::HeartCount(got.maxHearts), c.count);
    }
    // 2.5 hearts: full, full, half, empty.
    const float fills[] = {1, 1, 0.5f, 0};
    // Each heart shows what is left of the total after the hearts before it, held between 0 and 1:
    // for 2.5, heart 2 gets 0.5 and heart 3, at -0.5, gets 0.
    for (int i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(HeartsController::FillOf(2.5f, i), fills[i]) << "heart " << i;
    // The count has an upper limit, so an absurd maximum health cannot ask for a billion icons.
    EXPECT_EQ(HeartsController::HeartCount(1e9f), HeartsController::kMostHearts);
}

// A starting health of zero or less gives an empty bar; plain division would give infinity for 5
// of 0 and a negative fill for 5 of -3.
TEST(HudBossBar, FillIsHealthOutOfTheStartingHealthAndZeroForNone) {
    ui::hud::BossHealthBarController bar;
    EXPECT_FLOAT_EQ(bar.FillFor(5, 10), 0.5f);
    EXPECT_FLOAT_EQ(bar.FillFor(0, 10), 0);
    EXPECT_FLOAT_EQ(bar.FillFor(5, 0), 0);
    EXPECT_FLOAT_EQ(bar.FillFor(5, -3), 0);
}

// The line break belongs to the status: with an empty status the time stands alone, without a
// blank line above it. A failed run leaves the time out even when there is no status to show.
TEST(HudSpeedrun, TextIsTheStatusThenTheTimeUnlessTheRunFailed) {
    struct Case {
        const char* status;
        bool failed;
        const char* want;
    };
    const Case cases[] = {
        {"", false, "00:01:02.250"},
        {"any%", false, "any%\n00:01:02.250"},
        {"failed", true, "failed"},
        {"", true, ""},
    };
    // One string serves all the cases, so Compose has to replace the old content; if it appended,
    // the second case would already fail.
    std::string out;
    for (const Case& c : cases) {
        ui::hud::SpeedrunTimerController::Compose(out, c.status, c.failed, "00:01:02.250");
        EXPECT_EQ(out, c.want) << c.status;
    }
}

class Hud : public testing::Test {
protected:
    test_support::BootedGame game{"Main"};
    PlayerManager* pm = nullptr;

    void SetUp() override {
        ASSERT_TRUE(game.Booted());
        // Gives the booted scene time to settle; the tests read health and keys through the
        // manager, so it must be connected to the player before they start.
        game.Step(30);
        pm = PlayerManager::Instance();
        ASSERT_NE(pm, nullptr);
        ASSERT_TRUE(pm->GetConnectedToPlayer());
    }
    // Null means either that no object has this name or that it lacks the component, so callers
    // assert on the result before using it.
    template <class T>
    T* Find(const char* name) {
        engine::GameObject* go = test_support::FindNamed(game.runtime(), name);
        return go ? go->GetComponent<T>() : nullptr;
    }
    std::vector<float> Fills(HeartsController* hearts) {
        std::vector<float> out;
        for (auto& ref : hearts->heartControllers)
            if (auto* h = ref.Get()) out.push_back(h->heartFill.Get() ? h->heartFill->GetFillAmount() : -1);
        return out;
    }
};

TEST_F(Hud, HeartsFollowHealthAndKeysFollowTheKeyCount) {
    auto* hearts = Find<HeartsController>("Hearts");
    ASSERT_NE(hearts, nullptr);
    const int max = pm->GetMaxHealth(), perHeart = pm->GetHealthPerHeart();
    ASSERT_GT(perHeart, 0);
    // Whole-number division rounded up: 7 health at 2 per heart gives (7 + 1) / 2 = 4 hearts, the
    // last one only partly filled at best.
    const size_t count = static_cast<size_t>((max + perHeart - 1) / perHeart);
    EXPECT_EQ(hearts->heartControllers.size(), count);

    // With 12 health at 4 per heart this leaves 12 - 4 - 2 = 6, or 1.5 hearts, so the fills from
    // the left are 1, 0.5 and 0. The exact half needs an even health per heart, and the indexes
    // below need at least two hearts.
    pm->SetCurrentHealth(max - perHeart - perHeart / 2);  // one and a half hearts lost
    game.Step(30);                                         // past the fill tweens
    std::vector<float> want(count, 1.0f);
    want[count - 1] = 0;
    want[count - 2] = 0.5f;
    EXPECT_EQ(Fills(hearts), want);

    pm->SetCurrentHealth(max);
    game.Step(30);
    EXPECT_EQ(Fills(hearts), std::vector<float>(count, 1.0f));

    auto* keys = Find<ui::hud::KeysController>("Keys");
    ASSERT_NE(keys, nullptr);
    // The counts below are relative to the keys already held, so the test does not depend on
    // starting with none.
    const int held = pm->GetInventoryKeys();
    pm->AddInventoryKeys(2);
    game.Step();
    EXPECT_EQ(keys->keyObjects.size(), static_cast<size_t>(held + 2));
    // Taken before the key is removed, because afterwards this icon should have moved to the
    // front. The size check above does not stop the test, hence the guard on the index.
    engine::GameObject* second = keys->keyObjects.size() > 1 ? keys->keyObjects[1].Get() : nullptr;
    pm->AddInventoryKeys(-1);
    game.Step();
    ASSERT_EQ(keys->keyObjects.size(), static_cast<size_t>(held + 1));
    EXPECT_EQ(keys->keyObjects.front().Get(), second) << "the first icon goes";
}

TEST_F(Hud, BossBarOpensForABossFollowsItsHealthAndClosesWhenItDies) {
    auto* bar = Find<ui::hud::BossHealthBarController>("BossBar");
    ASSERT_NE(bar, nullptr);
    auto* gm = core::hub::GameManager::Instance();
    EXPECT_EQ(core::base::Seam<core::seams::BossHealthBar>::Get(), bar);
    EXPECT_FALSE(bar->IsOpen());
    EXPECT_EQ(bar->canvasGroup->alpha, 0);  // hidden at the start without animation

    for (int round = 0; round < 2; ++round) {  // a second boss reopens the bar
        SCOPED_TRACE(testing::Message() << "boss " << round + 1);
        auto* boss = engine::GameObject::Create("Boss")->AddComponent<combat::life::EnemyBase>();
        // This is the starting health the bar divides by, so a current health of 4 later gives a
        // fill of 0.4.
        boss->health = 10;
        boss->CurrentHealth(10);
        engine::Ref<combat::life::EnemyBase> bossRef(boss);  // it may remove itself once dead
        gm->ConnectBoss(boss);
        EXPECT_EQ(gm->GetBoss(), boss);
        game.Step();
        EXPECT_TRUE(bar->IsOpen());
        EXPECT_EQ(bar->canvasGroup->alpha, 1);
        boss->CurrentHealth(4);
        // The fill is given time to reach its new value, while the opening above is checked after
        // a single frame.
        game.Step(20);
        EXPECT_NEAR(bar->fillMaskImage->GetFillAmount(), 0.4f, 1e-5f);
        boss->CurrentHealth(0);
        // Two separate steps: by the end of the first the game manager has dropped the boss, and
        // by the end of the second the bar has closed in answer. The alpha is then still above
        // zero because the fade has only begun.
        game.Step();
        EXPECT_EQ(gm->GetBoss(), nullptr) << "an emptied boss is dropped";
        game.Step();
        EXPECT_FALSE(bar->IsOpen());
        EXPECT_GT(bar->canvasGroup->alpha, 0) << "closes with its fade after a fight";
        game.Step(60);
        EXPECT_EQ(bar->canvasGroup->alpha, 0);
        // The reference is empty if the boss has already removed itself; otherwise it is destroyed
        // here, so that the second round does not start with the first boss still in the scene.
        if (combat::life::EnemyBase* alive = bossRef.Get()) engine::GameObject::Destroy(alive->gameObject());
        game.Step();
    }
}

TEST_F(Hud, DeathAnnouncementShowsTheTermsTranslationAndMirrorsEachTime) {
    auto* overlay = Find<ui::hud::DeathOverlayController>("DeathOverlay");
    ASSERT_NE(overlay, nullptr);
    EXPECT_EQ(core::base::Seam<core::seams::DeathOverlay>::Get(), overlay);
    // Kept because the turn is a change of sign relative to the scale before, whichever way the
    // overlay faced.
    const float scaleBefore = overlay->transform().LocalScale().x;
    // The term is made up and has no translation, so the subtitle has to show the term itself,
    // which the search below looks for.
    core::hub::GameManager::Instance()->DisplayDeath(nullptr, "hud_test_no_such_term");
    game.Step(30);  // past the fade-in
    EXPECT_EQ(overlay->canvasGroup->alpha, 1);
    EXPECT_TRUE(overlay->subtitleText->text().find("hud_test_no_such_term") != std::string::npos)
        << overlay->subtitleText->text();
    game.Step(90);  // the subtitle hides, the overlay fades out and turns over
    EXPECT_EQ(overlay->canvasGroup->alpha, 0);
    EXPECT_EQ(overlay->transform().LocalScale().x, -scaleBefore);
}

// The text is read after an explicit Refresh each time the progress changes, so the test does not
// wait for the HUD to update by itself.
TEST_F(Hud, CompletionTextAtNothingOneItemAndEverything) {
    auto* completion = Find<ui::hud::CompletionTextController>("Completion");
    ASSERT_NE(completion, nullptr);
    EXPECT_EQ(completion->text->text(), "0%");
    const auto hearts = engine::Assets::All<player::progress::ItemObject>("Database/Items/Heart");
    ASSERT_FALSE(hearts.empty());
    const player::progress::ItemObject* heart = hearts.front();
    pm->InventoryAddItem(heart);
    completion->Refresh();
    EXPECT_EQ(completion->text->text(), std::to_string(pm->GetPercentage()) + "%");
    // The line above compares with the manager's own figure and would also pass if the item
    // counted for nothing; this one makes sure it counts.
    EXPECT_NE(completion->text->text(), "0%");

    for (const auto* item : pm->GetItems()) pm->InventoryAddItem(item);
    // The first heart was already added above, so it is given more than once, and the final text
    // must still be exactly 100%.
    for (const auto* item : hearts) pm->InventoryAddItem(item);
    for (const auto* d : engine::Assets::All<player::progress::DocumentObject>("Database/Documents"))
        pm->SetDocumentRipped(d);
    pm->GameBeat();
    pm->FinalBeat();
    completion->Refresh();
    EXPECT_EQ(completion->text->text(), "100%");
}

TEST_F(Hud, SpeedrunTimeShowsOnlyWithTheOption) {
    auto* timer = Find<ui::hud::SpeedrunTimerController>("Speedrun");
    ASSERT_NE(timer, nullptr);
    auto* options = ui::options::OptionsManager::Instance();
    options->SetSpeedrun(0);
    game.Step();
    EXPECT_FALSE(timer->text->enabled());
    options->SetSpeedrun(1);
    core::hub::GameManager::Instance()->SetSpeedrunTime(62.25);
    game.Step();
    EXPECT_TRUE(timer->text->enabled());
    // 62.25 seconds is one minute and 2.25 seconds. Only the first eight characters are compared,
    // which leaves out the milliseconds in case the clock moves on during the step.
    EXPECT_EQ(timer->text->text().substr(0, 8), "00:01:02");
    options->SetSpeedrun(0);
}

}  // namespace
