// The saving indicator follows the save store's completed writes: several
// within a second show it once, and it stays up until a second after the
// last (plus its opening time).
#include <gtest/gtest.h>

#include "booted_game.h"
#include "engine/ui/canvas_group.h"
#include "persistence/cloud/saving_indicator_controller.h"
#include "persistence/save/read_write_save_manager.h"
#include "scene_search.h"

namespace persistence::cloud::test {
namespace {

TEST(SavingIndicator, SeveralWritesWithinASecondShowItOnceUntilASecondAfterTheLast) {
    test_support::BootedGame game("Main");
    ASSERT_TRUE(game.Booted());
    game.Step(120);  // the start's own saves come and go
    engine::GameObject* go = test_support::FindNamed(game.runtime(), "SavingIndicator");
    ASSERT_NE(go, nullptr);
    auto* indicator = go->GetComponent<SavingIndicatorController>();
    ASSERT_NE(indicator, nullptr);
    game.Step(180);
    ASSERT_FALSE(indicator->open);
    const int before = indicator->timesOpened;

    auto* store = save::ReadWriteSaveManager::Instance();
    for (int i = 0; i < 3; ++i) {
        store->SetData("test_write", i, true);
        game.Step(20);
    }
    EXPECT_TRUE(indicator->open);
    EXPECT_EQ(indicator->timesOpened, before + 1);
    // animationTime + displayTime (2 s) from the last write, less the frames since.
    game.Step(120 - 20 - 5);
    EXPECT_TRUE(indicator->open);
    game.Step(10);
    EXPECT_FALSE(indicator->open);
    game.Step(70);
    EXPECT_FLOAT_EQ(go->GetComponent<engine::ui::CanvasGroup>()->alpha, 0.0f) << "faded out";
}

}  // namespace
}  // namespace persistence::cloud::test
