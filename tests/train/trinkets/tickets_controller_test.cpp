// The ticket counter in the booted HUD: a gain counts up after its delay one
// ticket at a time, spending shows at once, the counter lingers and closes,
// and it never shows before the first train run, even over a paused game.
#include <gtest/gtest.h>

#include <string>

#include "booted_game.h"
#include "train_game.h"
#include "core/base/seam.h"
#include "core/hub/game_manager.h"
#include "core/seams/persistence_save.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/text.h"
#include "player/progress/player_manager.h"
#include "scene_search.h"
#include "train/trinkets/tickets_controller.h"

namespace {

using train::trinkets::TicketsController;

class TicketCounter : public train_test::TrainGame {
protected:
    void SetUp() override {
        TrainGame::SetUp();
        if (HasFatalFailure()) return;
        engine::GameObject* go = test_support::FindNamed(game.runtime(), "Tickets");
        ASSERT_NE(go, nullptr);
        counter = go->GetComponent<TicketsController>();
        ASSERT_NE(counter, nullptr);
        progress = player::progress::PlayerManager::Instance();
        ASSERT_NE(progress, nullptr);
    }
    void SetPaused(bool paused) { core::hub::GameManager::Instance()->paused = paused; }
    std::string Shown() { return counter->amountText.Get()->text(); }
    float Alpha() { return counter->canvasGroup.Get()->alpha; }

    TicketsController* counter = nullptr;
    player::progress::PlayerManager* progress = nullptr;
};

TEST_F(TicketCounter, AGainWaitsThenCountsUpOneTicketAtATimeAndLingers) {
    SetAttemptedTrain();
    const int before = progress->GetInventoryTickets();
    progress->AddInventoryTickets(3);
    game.Step();
    EXPECT_EQ(Shown(), std::to_string(before) + " +3");
    EXPECT_TRUE(counter->IsOpen());

    game.Step(55);  // under the 1 s before the first counted ticket
    EXPECT_EQ(counter->currentTicketAmount, before);
    game.Step(8);
    EXPECT_EQ(counter->currentTicketAmount, before + 1);
    EXPECT_EQ(Shown(), std::to_string(before + 1) + " +2");

    // Each further ticket: a quarter second plus the frame that restarts the timer.
    game.Step(13);
    EXPECT_EQ(counter->currentTicketAmount, before + 1);
    game.Step(2);
    EXPECT_EQ(counter->currentTicketAmount, before + 2);
    game.Step(17);
    EXPECT_EQ(counter->currentTicketAmount, before + 3);
    game.Step();
    EXPECT_EQ(Shown(), std::to_string(before + 3));

    game.Step(80);  // lingers 1.5 s after the last change
    EXPECT_TRUE(counter->IsOpen());
    game.Step(15);
    EXPECT_FALSE(counter->IsOpen());
    game.Step(40);  // faded out
    EXPECT_FLOAT_EQ(Alpha(), 0);
}

TEST_F(TicketCounter, SpendingShowsAtOnce) {
    SetAttemptedTrain();
    progress->AddInventoryTickets(5);
    game.Step(200);
    ASSERT_EQ(counter->currentTicketAmount, progress->GetInventoryTickets());
    const int before = counter->currentTicketAmount;
    ASSERT_TRUE(progress->SpendInventoryTickets(4));
    game.Step();
    EXPECT_EQ(counter->currentTicketAmount, before - 4);
    EXPECT_EQ(Shown(), std::to_string(before - 4));
    EXPECT_TRUE(counter->IsOpen());  // a change lingers, spending too
}

TEST_F(TicketCounter, ShowsWhilePausedOrMightBuyOnlyAfterTheFirstTrainRun) {
    SetPaused(true);
    game.Step(3);
    EXPECT_FALSE(counter->IsOpen()) << "paused before any train run";
    SetPaused(false);
    counter->MightBuy = true;
    game.Step(3);
    EXPECT_FALSE(counter->IsOpen()) << "an offer before any train run";
    counter->MightBuy = false;

    SetAttemptedTrain();
    SetPaused(true);
    game.Step(40);  // unscaled time: the fade-in runs over the stopped game
    EXPECT_TRUE(counter->IsOpen());
    EXPECT_FLOAT_EQ(Alpha(), 1);
    // Unpausing hides it at once, not with a fade.
    SetPaused(false);
    game.Step();
    EXPECT_FALSE(counter->IsOpen());
    EXPECT_FLOAT_EQ(Alpha(), 0);

    counter->MightBuy = true;
    game.Step();
    EXPECT_TRUE(counter->IsOpen());
}

}  // namespace
