// Each trinket's rule as its caller asks it, through the train seams: held
// in a run, the rule fires (chances set to always); not held, or outside a
// run, it never does. Then the effects that show in the game: the shield
// keeps the player's health and shows its picture, the fangs heal on a kill,
// the keg blows the enemy up, the sawblade joins the player, and a train
// boss pays loop + 1 tickets.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "booted_game.h"
#include "train_game.h"
#include "combat/life/enemy_base.h"
#include "core/base/seam.h"
#include "core/maps/doorway_controller.h"
#include "core/seams/train_run.h"
#include "engine/object/game_object.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "player/character/player_controller.h"
#include "player/progress/player_manager.h"
#include "player/progress/trinket_object.h"
#include "train/run/train_manager.h"

namespace {

using core::seams::PlayerTrinket;
using player::progress::TrinketObject;
using train::run::TrainManager;

// Checks trinket rules at two levels: first by asking the train seams directly, then by looking at
// what a hit, a kill, a pickup or a doorway does to the player and the world. The tests share the
// train manager's state: inTrain and heldTrinkets decide whether a rule applies, and SetUp fixes
// the chances so that luck does not. A test therefore sets both before it triggers anything.
// Enemies are spawned beside the connected player, and effects are read from health, tickets,
// child objects or root objects by name.
class TrinketRules : public train_test::TrainGame {
protected:
    void SetUp() override {
        TrainGame::SetUp();
        if (HasFatalFailure()) return;
        player = player::character::PlayerController::Connected();
        ASSERT_NE(player, nullptr);
        // At 100 a rolled rule depends only on the held list and on inTrain, so the expected
        // results repeat from run to run.
        train->explosiveKegPercentageChance = train->lighterPercentageChance = train->plasticFangsPercentageChance =
            train->riotShieldPercentageChance = train->carePackagePercentageChance = 100;
    }
    static core::seams::TrainRules& Rules() { return *core::base::Seam<core::seams::TrainRules>::Get(); }
    combat::life::EnemyBase* SpawnWorm() {
        engine::GameObject* go = engine::Instantiate(engine::Templates::Get("EnemyWorm"),
                                                     player->transform().Position() + engine::Vec3{4, 0, 0});
        return go ? go->GetComponent<combat::life::EnemyBase>() : nullptr;
    }
    // Looks only at scene roots, so an object of that name below a parent is not counted. Callers
    // compare with an earlier count instead of expecting a fixed number.
    int CountNamed(const char* name) {
        int n = 0;
        for (engine::Scene* scene : game.runtime().Scenes())
            for (engine::GameObject* root : scene->roots()) n += root->name() == name;
        return n;
    }

    player::character::PlayerController* player = nullptr;
};

TEST_F(TrinketRules, EachRuleFiresOnlyWhenItsTrinketIsHeldInARun) {
    struct Case {
        const char* trinket;
        std::function<bool()> fires;
    };
    const Case cases[] = {
        {"trinket_acid", [] { return core::seams::HoldsTrinket(PlayerTrinket::Acid); }},
        {"trinket_keg", [] { return Rules().ShouldEnemyExplode(); }},
        {"trinket_wings", [] { return core::seams::HoldsTrinket(PlayerTrinket::FairyWings); }},
        {"trinket_lighter", [] { return Rules().ShouldEnemyCombust(); }},
        {"trinket_fangs", [] { return Rules().ShouldPlayerHeal(); }},
        {"trinket_shield", [] { return Rules().ShouldPlayerSkipDamage(); }},
        {"trinket_package", [] { return core::base::Seam<core::seams::TrainMode>::Get()->ShouldGetCarePackage(); }},
        {"trinket_coffee", [] { return core::seams::HoldsTrinket(PlayerTrinket::Coffee); }},
        {"trinket_saw", [] { return core::seams::HoldsTrinket(PlayerTrinket::Sawblade); }},
        {"trinket_horns", [] { return core::seams::HoldsTrinket(PlayerTrinket::BullHorns); }},
        {"trinket_drone", [] { return core::seams::HoldsTrinket(PlayerTrinket::ArmedDrone); }},
    };
    // Gathered up front so that each case can hold all the trinkets except its own. This catches a
    // rule that listens to the wrong trinket, which an empty list would not.
    std::vector<const TrinketObject*> all;
    for (const Case& c : cases) all.push_back(Trinket(c.trinket));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.trinket);
        const TrinketObject* t = Trinket(c.trinket);
        ASSERT_NE(t, nullptr);
        // Must be set again on each pass, since the last check of the pass before leaves inTrain
        // false.
        train->inTrain = true;
        train->heldTrinkets = {t};
        EXPECT_TRUE(c.fires()) << "held in a run";
        // Every other trinket held, not this one.
        train->heldTrinkets.clear();
        for (const TrinketObject* other : all)
            if (other != t) train->heldTrinkets.push_back(other);
        EXPECT_FALSE(c.fires()) << "not held";
        // The same list as in the first check, so the only difference is that no run is on.
        train->heldTrinkets = {t};
        train->inTrain = false;
        EXPECT_FALSE(c.fires()) << "held, but no run";
    }
    train->heldTrinkets.clear();
}

TEST_F(TrinketRules, TheShieldKeepsThePlayersHealthAndShowsItsPicture) {
    train->inTrain = true;
    train->heldTrinkets = {Trinket("trinket_shield")};
    engine::GameObject* effects = player->GetTrinketEffectRoot();
    ASSERT_NE(effects, nullptr);
    const size_t before = effects->children().size();
    const int health = player->GetCurrentHealth();
    // TakeDamage still returns true when the shield absorbs the hit, so its result does not mean
    // that health was lost.
    EXPECT_TRUE(player->TakeDamage("Enemy", 2, {}, true, true));
    EXPECT_EQ(player->GetCurrentHealth(), health);
    EXPECT_EQ(effects->children().size(), before + 1);

    game.Step(60);  // past the hit-stun
    train->heldTrinkets.clear();
    // The same hit without the shield costs 2, which shows that the first one would have hurt as
    // well.
    EXPECT_TRUE(player->TakeDamage("Enemy", 2, {}, true, true));
    EXPECT_EQ(player->GetCurrentHealth(), health - 2);
}

TEST_F(TrinketRules, AKillHealsWithTheFangsAndBlowsUpWithTheKeg) {
    train->inTrain = true;
    // Leaves the player short of health, so that the fangs' heal has room to show.
    player->TakeDamage("Enemy", 3, {}, false, true);
    const int hurt = player->GetCurrentHealth();
    const int explosions = CountNamed("Explosion");
    // The pass without trinkets comes first and must leave the explosion count as it was; that is
    // why the held pass can expect one more than a count taken before the loop.
    for (bool held : {false, true}) {
        SCOPED_TRACE(held ? "held" : "not held");
        train->heldTrinkets.clear();
        if (held) train->heldTrinkets = {Trinket("trinket_fangs"), Trinket("trinket_keg")};
        combat::life::EnemyBase* worm = SpawnWorm();
        ASSERT_NE(worm, nullptr);
        // The keg leaves the enemy's own explosion; the worm's data names none yet.
        worm->explosionPrefab = engine::Templates::Get("Explosion");
        const int before = player->GetCurrentHealth();
        // Health and explosions are read right after Die, with no frame between, so both effects
        // have to happen inside the call.
        worm->Die();
        EXPECT_EQ(player->GetCurrentHealth(), held ? before + train->GetPlasticFangsHealAmount() : before);
        EXPECT_EQ(CountNamed("Explosion"), held ? explosions + 1 : explosions);
        game.Step();
    }
    EXPECT_GT(player->GetCurrentHealth(), hurt);
}

TEST_F(TrinketRules, TheSawbladeJoinsThePlayerWhenTaken) {
    train->inTrain = true;
    EXPECT_FALSE(player->sawblade.Get());
    // Goes through PickupTrinket rather than writing heldTrinkets as the other tests do, because
    // the sawblade is expected to appear as a result of taking it.
    train->PickupTrinket(Trinket("trinket_saw"));
    game.Step();
    EXPECT_TRUE(player->sawblade.Get());
}

TEST_F(TrinketRules, ATrainBossPaysLoopPlusOneTickets) {
    auto* progress = player::progress::PlayerManager::Instance();
    const int before = progress->GetInventoryTickets();
    train->inTrain = true;
    // With loop at 2 the boss is worth 2 + 1 = 3 tickets. The boss is an ordinary worm with the
    // flag set, so that flag is all that separates it from the second one, which pays nothing.
    train->loop = 2;
    combat::life::EnemyBase* worm = SpawnWorm();
    ASSERT_NE(worm, nullptr);
    worm->boss = true;
    worm->Die();
    EXPECT_EQ(progress->GetInventoryTickets(), before + 3);
    combat::life::EnemyBase* plain = SpawnWorm();
    plain->Die();
    EXPECT_EQ(progress->GetInventoryTickets(), before + 3) << "an ordinary enemy pays nothing";
}

}  // namespace

namespace {

TEST_F(TrinketRules, TheFirstOpeningOfADoorwayHealsWithThePackage) {
    train->inTrain = true;
    train->heldTrinkets = {Trinket("trinket_package")};
    player->TakeDamage("Enemy", 3, {}, false, true);
    const int hurt = player->GetCurrentHealth();
    engine::GameObject* go = engine::Instantiate(engine::Templates::Get("Doorway"), player->transform().Position() + engine::Vec3{0, 5, 0});
    ASSERT_NE(go, nullptr);
    auto* doorway = go->GetComponent<core::maps::DoorwayController>();
    ASSERT_NE(doorway, nullptr);
    // The doorway is closed first so that the next call really opens it; opening one that is
    // already open gives no package, as the last check shows.
    doorway->Close(false);
    doorway->Open(false, false);
    // The heal is certain only because SetUp put the care package chance at 100.
    EXPECT_EQ(player->GetCurrentHealth(), hurt + train->GetCarePackageHealAmount());
    doorway->Open(false, false);  // already open: no second package
    EXPECT_EQ(player->GetCurrentHealth(), hurt + train->GetCarePackageHealAmount());
}

}  // namespace
