#pragma once
// The booted game in Main with the train's manager at hand, for the trinket
// tests: assets by name and the "has been on the train" flag.
#include <gtest/gtest.h>

#include "booted_game.h"
#include "core/base/seam.h"
#include "core/seams/persistence_save.h"
#include "engine/scene/asset.h"
#include "player/progress/item_object.h"
#include "player/progress/trinket_object.h"
#include "train/run/train_manager.h"
#include "train/trinkets/tickets_controller.h"

namespace train_test {

class TrainGame : public testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Booted());
        game.Step(5);
        train = train::run::TrainManager::Instance();
        ASSERT_NE(train, nullptr);
    }
    static const player::progress::TrinketObject* Trinket(const char* name) {
        return engine::Assets::Get<player::progress::TrinketObject>(name);
    }
    static const player::progress::ItemObject* Item(const char* name) {
        return engine::Assets::Get<player::progress::ItemObject>(name);
    }
    static void SetAttemptedTrain() {
        core::base::Seam<core::seams::SaveStore>::Get()->SetData(train::trinkets::TicketsController::kAttemptedTrainKey,
                                                                 true, false);
    }

    test_support::BootedGame game{"Main"};
    train::run::TrainManager* train = nullptr;
};

}  // namespace train_test
