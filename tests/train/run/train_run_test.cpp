// The train run in the real game: boarding at the station, the cars in order
// and the loop, what a car places, the rules' draws, the radio lines, the end
// of a run, and a seed fixing a whole run.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "booted_game.h"
#include "core/hub/game_manager.h"
#include "core/maps/player_teleporter_controller.h"
#include "core/seams/persistence_save.h"
#include "current_map.h"
#include "combat/life/enemy_base.h"
#include "engine/physics/colliders.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "engine/time/random.h"
#include "map_travel.h"
#include "player/progress/elite_object.h"
#include "player/progress/item_object.h"
#include "player/progress/trinket_object.h"
#include "scene_search.h"
#include "combat/bosses/channel_spawner_controller.h"
#include "combat/life/enemy_base.h"
#include "train/run/conductor_teleport_point_controller.h"
#include "train/run/train_config_loader_controller.h"
#include "train/run/train_enemy_spawner_controller.h"
#include "train/run/train_manager.h"
#include "train/run/train_map_object.h"
#include "ui/dialogue/dialogue_popup_controller.h"

namespace {

using train::run::TrainConfigLoaderController;
using train::run::TrainEnemySpawnerController;
using train::run::TrainManager;

// Boots the real game for each test, travels to the station and then drives the train run from
// outside. Riding a car means firing the exit's trigger handler with the player's collider,
// stepping until the next map has settled and closing any popup that opened on arrival. The tests
// then compare the train manager's counters with the objects placed in the current car, or
// overwrite the manager's fields directly to force a rule's edge case. The seed test at the end
// boots its own games one after the other and borrows only the exit search.
class TrainRun : public ::testing::Test {
public:
    void SetUp() override {
        // Each step here needs the one before it. A fatal failure in SetUp makes gtest skip the
        // test body, so the bodies use the manager without a null check.
        ASSERT_TRUE(game_.Booted());
        train = TrainManager::Instance();
        ASSERT_NE(train, nullptr);
        game_.Step();
        ASSERT_TRUE(test_support::TravelTo(game_.host(), {"demo_station", "station_start"}));
    }

    // The player touches the current map's exit (the station's train door or a car's exit).
    core::maps::PlayerTeleporterController* Exit() {
        // Null covers both a map that is not there yet and a map without a usable exit, so callers
        // can poll this while they step.
        auto* loader = test_support::MainMapLoader(game_.runtime());
        if (!loader || !loader->GetMapRoot()) return nullptr;
        return FindExit(loader->GetMapRoot());
    }
    // Matches by object name, because a map may hold other teleporters, and returns the first hit.
    // It is static so that the seed test can call it without a fixture.
    static core::maps::PlayerTeleporterController* FindExit(engine::GameObject* root) {
        for (auto* t : root->GetComponentsInChildren<core::maps::PlayerTeleporterController>())
            if (t->gameObject()->name() == "exit" || t->gameObject()->name() == "station_train" ||
                t->gameObject()->name() == "ConductorExitPad")
                return t;
        return nullptr;
    }
    // Calls the handler directly, without moving the player or waiting for physics, so the touch
    // takes effect at a known moment. The player must carry a CircleCollider2D. A failed ASSERT
    // leaves only this helper, and the calling test carries on.
    void Touch(core::maps::PlayerTeleporterController* exit) {
        auto* player = player::character::PlayerController::Connected();
        ASSERT_NE(player, nullptr);
        exit->OnTriggerEnter2D(*player->gameObject()->GetComponent<engine::physics::CircleCollider2D>());
    }
    void Settle() {
        // One frame always passes before the first poll, so the touch can start the load before
        // the old map is asked whether it has settled.
        game_.Step();
        // The limit of 600 frames turns a load that never finishes into a failed expectation in
        // the caller instead of a hang.
        for (int i = 0; i < 600 && !test_support::MainSettled(game_.runtime()); ++i) game_.Step();
        CloseRadio();
    }
    // Leaves the current map through its exit and waits for the next one.
    void Ride() {
        // Must come before the exit search, since the conductor's car has no exit to find while
        // the conductor is there.
        SeeOffTheConductor();
        auto* exit = Exit();
        ASSERT_NE(exit, nullptr) << test_support::CurrentMapIndex();
        Touch(exit);
        Settle();
    }
    // The conductor's car opens its way on once the conductor is gone.
    void SeeOffTheConductor() {
        // In any other car the map check ends the loop at once, so this costs nothing there.
        // Within the conductor's car each round removes the boss if present, closes a popup and
        // steps one frame, for at most 120 rounds.
        for (int i = 0; i < 120 && !Exit() && test_support::CurrentMapIndex() == "train_car_conductor"; ++i) {
            if (engine::GameObject* boss = test_support::FindNamed(game_.runtime(), "EnemyConductorOnion"))
                engine::GameObject::Destroy(boss);
            CloseRadio();
            game_.Step();
        }
    }
    void CloseRadio() {
        // Closes whichever popup is open, not just a radio line, so a test that wants to look at a
        // popup must do so before calling this.
        if (auto* gm = core::hub::GameManager::Instance(); gm && gm->GetCurrentPopup()) gm->LosePopup();
    }
    // Returns the spawners of the current car in the loader's order, leaving out references that
    // no longer resolve. With no loader the list is empty, so callers that take the front element
    // need a car with spots.
    std::vector<TrainEnemySpawnerController*> Spots() {
        auto* loader = train->currentTrainConfigLoaderController.Get();
        std::vector<TrainEnemySpawnerController*> out;
        if (!loader) return out;
        for (const auto& r : loader->trainEnemySpawners)
            if (r.Get()) out.push_back(r.Get());
        return out;
    }
    // Spots that placed nothing are left out, so the result can be shorter than the list of spots
    // and an empty result means no enemy stands in the car.
    std::vector<std::string> PlacedEnemies() {
        std::vector<std::string> names;
        for (TrainEnemySpawnerController* s : Spots())
            if (auto* e = s->enemyObject.Get()) names.push_back(e->name());
        return names;
    }
    bool SaveFlag(const std::string& key) {
        // A missing store reads as an unset flag.
        auto* store = core::base::Seam<core::seams::SaveStore>::Get();
        return store && store->GetData(key, false, false);
    }

    // gtest makes a new fixture object for every test, so each test boots its own game.
    test_support::BootedGame game_{"Main"};
    TrainManager* train = nullptr;
};

TEST_F(TrainRun, BoardingAndRidingVisitsEveryCarInOrderThenLoops) {
    EXPECT_FALSE(train->GetInTrain());
    Ride();
    EXPECT_EQ(test_support::CurrentMapIndex(), "train_car_1");
    EXPECT_TRUE(train->GetInTrain());
    EXPECT_TRUE(train->GetAttemptedTrain());
    const size_t cars = train->maps.size();
    ASSERT_GE(cars, 4u);
    // The first ride only boarded car 0, so ride i should end in car i % cars. With 4 cars, rides
    // 1 to 3 reach cars 1 to 3 in loop 0, and ride 4 wraps to car 0 and raises the loop to 1.
    for (size_t i = 1; i <= cars; ++i) {
        Ride();
        EXPECT_EQ(test_support::CurrentMapIndex(), train->maps[i % cars]->Index);
        EXPECT_EQ(train->GetCar(), static_cast<int>(i % cars));
        EXPECT_EQ(train->GetLoop(), i == cars ? 1 : 0);
        EXPECT_TRUE(train->GetInTrain());
    }
    // The camera rumbles and the car is dressed while a run is on.
    EXPECT_TRUE(train->IsTrainMode());
}

TEST_F(TrainRun, ASecondExitTouchDuringTheLoadDoesNotSkipACar) {
    Ride();
    auto* exit = Exit();
    ASSERT_NE(exit, nullptr);
    Touch(exit);
    // Two frames put the second touch after the first has been handled but before the load is
    // waited for. If both counted, the run would stand at car 2 instead of car 1.
    game_.Step(2);
    Touch(exit);
    Settle();
    EXPECT_EQ(test_support::CurrentMapIndex(), train->maps[1]->Index);
    EXPECT_EQ(train->GetCar(), 1);
}

TEST_F(TrainRun, ACarPlacesItsOwnEnemiesInTheFirstPassAndIsClearWhenTheyAreGone) {
    Ride();
    const auto* car = dynamic_cast<const train::run::TrainMapObject*>(train->maps[0]);
    ASSERT_NE(car, nullptr);
    std::set<std::string> own;
    // Placed enemies carry the name of their template, so names are enough to tell whether an
    // enemy belongs to this car.
    for (const engine::Template* t : car->Enemies) own.insert(t->name());
    const std::vector<std::string> placed = PlacedEnemies();
    ASSERT_FALSE(placed.empty());
    for (const std::string& name : placed) EXPECT_TRUE(own.count(name)) << name;
    EXPECT_FALSE(train->GetCarClear());
    for (TrainEnemySpawnerController* s : Spots()) engine::GameObject::Destroy(s->enemyObject.Get());
    // The flag is read after a frame, so that the removals have gone through.
    game_.Step();
    EXPECT_TRUE(train->GetCarClear());
}

TEST_F(TrainRun, TheDarkDoubleComesAtMostOncePerRunNeverInTheFirstPassAndAlone) {
    train->darkGorbelBoySpawnChance = 100;  // every roll succeeds
    Ride();
    EXPECT_FALSE(train->darkGorbelBoySpawned);  // loop 0 never rolls
    for (const std::string& name : PlacedEnemies()) EXPECT_NE(name, "EnemyDarkGorbelBoy");
    // From car 0 it takes as many rides as there are cars to reach loop 1, so the limit of 8 is
    // enough for a train of up to 8 cars.
    for (int i = 0; i < 8 && train->GetLoop() == 0; ++i) Ride();
    ASSERT_TRUE(train->darkGorbelBoySpawned);
    // Comparing the whole list also proves that no ordinary enemy was placed beside it.
    EXPECT_EQ(PlacedEnemies(), std::vector<std::string>{"EnemyDarkGorbelBoy"});
    // The dark double carries no elite modifiers.
    auto* dark = Spots().front()->enemyBase.Get();
    ASSERT_NE(dark, nullptr);
    EXPECT_TRUE(dark->GetEliteObjects().empty());
    // The chance is still 100 here, so only the once-per-run rule can keep the double away from
    // these cars.
    for (int i = 0; i < 5; ++i) {
        Ride();
        for (const std::string& name : PlacedEnemies()) EXPECT_NE(name, "EnemyDarkGorbelBoy") << "car " << train->GetCar();
    }
}

TEST_F(TrainRun, ThePassengerRidesFromTheSecondLoopAndTheConductorsPointsAreListed) {
    using train::run::ConductorTeleportPointController;
    // Rides only go forward, so targets must be asked for in travel order: car 3 of loop 1 comes
    // after car 4 of loop 0 by going round the end of the train. The ASSERT inside leaves only the
    // lambda, and it checks the car but not the loop.
    auto rideTo = [&](const std::string& car, int loop) {
        for (int i = 0; i < 12 && !(test_support::CurrentMapIndex() == car && train->GetLoop() == loop); ++i) Ride();
        ASSERT_EQ(test_support::CurrentMapIndex(), car);
        game_.Step();
    };
    rideTo("train_car_3", 0);
    EXPECT_EQ(test_support::FindNamed(game_.runtime(), "Passenger"), nullptr) << "not in the first pass";
    rideTo("train_car_4", 0);
    ASSERT_EQ(ConductorTeleportPointController::Instances.size(), 4u);
    ConductorTeleportPointController* point = ConductorTeleportPointController::Instances.front();
    EXPECT_TRUE(point->IsClear());
    // The point is moved onto the player, and no frame passes before the next check, so IsClear
    // has to work from the current positions and not from a stored result.
    point->gameObject()->transform().SetPosition(player::character::PlayerController::Connected()->transform().Position());
    EXPECT_FALSE(point->IsClear()) << "the player stands on it";
    rideTo("train_car_3", 1);
    // The list is static and outlives the map, so it is empty only if the points of the unloaded
    // car were taken out of it.
    EXPECT_TRUE(ConductorTeleportPointController::Instances.empty()) << "the points went with their car";
    EXPECT_NE(test_support::FindNamed(game_.runtime(), "Passenger"), nullptr);
}

TEST_F(TrainRun, WalkingIntoTheAmbushCarsTriggerBringsBunniesThatDoNotCountAsItsEnemies) {
    for (int i = 0; i < 6 && test_support::CurrentMapIndex() != "train_car_3"; ++i) Ride();
    ASSERT_EQ(test_support::CurrentMapIndex(), "train_car_3");
    game_.Step();
    // Counts burrows whose spawned object is alive, from 0 to 2. Burrow B may stay empty, which is
    // why the later check asks for at least one and then looks only into burrow A.
    auto bunnies = [&] {
        int n = 0;
        for (const char* burrow : {"AmbushBurrowA", "AmbushBurrowB"})
            if (auto* spawner = test_support::FindNamed(game_.runtime(), burrow))
                if (auto* c = spawner->GetComponent<combat::bosses::ChannelSpawnerController>(); c && c->myObject.Get()) ++n;
        return n;
    };
    EXPECT_EQ(bunnies(), 0) << "nobody in the burrows before the trigger";
    auto* trigger = test_support::FindNamed(game_.runtime(), "AmbushTrigger");
    ASSERT_NE(trigger, nullptr);
    auto* player = player::character::PlayerController::Connected();
    ASSERT_NE(player, nullptr);
    // Unlike Touch, this puts the player inside the trigger and lets the stepped frames deliver
    // the contact.
    player->gameObject()->transform().SetPosition(trigger->transform().Position());
    game_.Step(3);
    EXPECT_GE(bunnies(), 1) << "the sure burrow always answers the call";
    auto* burrow = test_support::FindNamed(game_.runtime(), "AmbushBurrowA");
    auto* bunny = burrow ? burrow->GetComponent<combat::bosses::ChannelSpawnerController>()->GetSpawned() : nullptr;
    ASSERT_NE(bunny, nullptr);
    auto* enemy = bunny->GetComponent<combat::life::EnemyBase>();
    ASSERT_NE(enemy, nullptr);
    EXPECT_TRUE(enemy->GetIsBossSpawn()) << "a spawned bunny is no kill of the run and no enemy of the car";
}

TEST_F(TrainRun, LeavingTheTrainEndsTheRunAndASecondRunStartsFresh) {
    Ride();
    train->IncrementKills();
    train->PickupTrinket(train->trinkets.front());
    Ride();
    // The kill was counted in the first car, so this shows that the count survives a change of
    // cars before the return to the station clears it.
    EXPECT_EQ(train->GetKills(), 1);
    ASSERT_TRUE(test_support::TravelTo(game_.host(), {"demo_station", "station_start"}));
    EXPECT_FALSE(train->GetInTrain());
    EXPECT_EQ(train->GetCar(), 0);
    EXPECT_EQ(train->GetLoop(), 0);
    EXPECT_EQ(train->GetKills(), 0);
    EXPECT_TRUE(train->GetHeldTrinkets().empty());
    EXPECT_FALSE(train->HasAcidTrinket());
    Ride();
    EXPECT_EQ(test_support::CurrentMapIndex(), train->maps[0]->Index);
    // The first run ended in car 1, so car 0 here means that boarding starts over and does not
    // resume.
    EXPECT_EQ(train->GetCar(), 0);
}

TEST_F(TrainRun, TheRadioLineIsSaidOnceAndSkippedWhileAnotherPopupIsOpen) {
    auto* gm = core::hub::GameManager::Instance();
    const auto* car1 = dynamic_cast<const train::run::TrainMapObject*>(train->maps[0]);
    const train::run::TrainMapObject* car2 = nullptr;  // the next car with a line of its own
    // Cars with an empty dialogue index have no line to say and are passed over. The ASSERT below
    // stops the test if no such car exists.
    for (size_t i = 1; i < train->maps.size() && !car2; ++i)
        if (const auto* car = dynamic_cast<const train::run::TrainMapObject*>(train->maps[i]); car && !car->RadioDialogue.Index.empty())
            car2 = car;
    ASSERT_TRUE(car1 && car2);
    const std::string said1 = car1->RadioDialogue.Index + "_said";
    const std::string said2 = car2->RadioDialogue.Index + "_said";

    auto* exit = Exit();
    // Ride would close the popup on arrival, so the touch and the wait are spelled out here and
    // the line stays open to be checked.
    Touch(exit);
    game_.Step();
    for (int i = 0; i < 600 && !test_support::MainSettled(game_.runtime()); ++i) game_.Step();
    game_.Step(2);
    EXPECT_NE(dynamic_cast<ui::dialogue::DialoguePopupController*>(gm->GetCurrentPopup()), nullptr);
    EXPECT_TRUE(SaveFlag(said1));
    CloseRadio();
    game_.Step();
    train->ShowRadioDialogue(car1);  // said already: nothing
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);

    // Another popup is open: the line is marked said and never plays.
    train->RadioNoFood();
    auto* other = gm->GetCurrentPopup();
    ASSERT_NE(other, nullptr);
    train->ShowRadioDialogue(car2);
    EXPECT_EQ(gm->GetCurrentPopup(), other);
    EXPECT_TRUE(SaveFlag(said2));
    CloseRadio();
    game_.Step();
    // The way is free now, yet the line still stays silent: being marked as said while another
    // popup was open used it up for good.
    train->ShowRadioDialogue(car2);
    EXPECT_EQ(gm->GetCurrentPopup(), nullptr);
}

TEST_F(TrainRun, EatingOnTheTrainPlaysTheNoFoodLine) {
    Ride();
    auto* gm = core::hub::GameManager::Instance();
    // Clears away any arrival line first, so the popup found below can only come from the no-food
    // call.
    CloseRadio();
    game_.Step();
    train->ShowNoFoodDialogue();
    EXPECT_NE(dynamic_cast<ui::dialogue::DialoguePopupController*>(gm->GetCurrentPopup()), nullptr);
}

TEST_F(TrainRun, EliteLoadoutsFollowTheLoop) {
    // Sets the run flag without boarding, so the loop number can be written freely and no ride
    // changes it.
    train->SetInTrain(true);
    const size_t elites = train->elites.size();
    ASSERT_GE(elites, 2u);
    struct Case {
        int loop;
        bool boss;
        size_t least, most;
    };
    // The cases fit a boss getting one elite per loop and an ordinary enemy getting that or one
    // fewer, both capped by the list. With 5 elites the last two rows use loop 8: the boss would
    // want 8 and the ordinary enemy 7 or 8, and both get 5.
    const Case cases[] = {
        {0, false, 0, 0}, {0, true, 0, 0},                       // nobody is elite in the first pass
        {1, false, 0, 1}, {1, true, 1, 1},                       // loop 1: ordinary none or one, boss exactly one
        {2, false, 1, 2}, {2, true, 2, 2},
        {static_cast<int>(elites) + 3, true, elites, elites},    // more loops than elites: every elite once
        {static_cast<int>(elites) + 3, false, elites, elites},
    };
    for (const Case& c : cases) {
        train->loop = c.loop;
        std::set<size_t> sizes;
        // One draw could not tell a count that varies from a fixed one. Over 200 draws the
        // smallest and largest sizes in the ordered set should meet both bounds exactly.
        for (int i = 0; i < 200; ++i) {
            const auto loadout = train->GetEliteLoadout(c.boss);
            sizes.insert(loadout.size());
            std::set<const player::progress::EliteObject*> distinct(loadout.begin(), loadout.end());
            EXPECT_EQ(distinct.size(), loadout.size()) << "a modifier twice in loop " << c.loop;
        }
        EXPECT_EQ(*sizes.begin(), c.least) << "loop " << c.loop << " boss " << c.boss;
        EXPECT_EQ(*sizes.rbegin(), c.most) << "loop " << c.loop << " boss " << c.boss;
    }
    train->loop = 0;
    EXPECT_TRUE(train->GetBossSpawnEliteLoadout().empty());
    train->loop = 1;
    std::set<size_t> spawned;
    for (int i = 0; i < 200; ++i) spawned.insert(train->GetBossSpawnEliteLoadout().size());
    // Equality with the full set demands that both outcomes turn up, none and one, and nothing
    // larger.
    EXPECT_EQ(spawned, (std::set<size_t>{0, 1}));
    train->SetInTrain(false);
    train->loop = 3;
    EXPECT_TRUE(train->GetEliteLoadout(true).empty());  // outside a run
}

TEST_F(TrainRun, ChanceDrawsAtTheirEdges) {
    int zeroFired = 0, hundredFired = 0, belowFired = 0;
    // The three counts fit a whole-number draw from 0 to 100 that fires when it is at or below the
    // chance: all 101 values pass for 100, one passes for 0 and none for -1.
    for (int i = 0; i < 5000; ++i) {
        zeroFired += train->RandomChance(0);
        hundredFired += train->RandomChance(100);
        belowFired += train->RandomChance(-1);
    }
    EXPECT_GT(zeroFired, 0);       // 0 still fires, about once in 101
    // About 50 hits are expected from 5000 draws at one in 101, so the bound leaves roughly three
    // times that for chance.
    EXPECT_LT(zeroFired, 150);
    EXPECT_EQ(hundredFired, 5000);
    EXPECT_EQ(belowFired, 0);

    // A held trinket's query draws; an unheld one never fires, nor anything outside a run.
    train->riotShieldPercentageChance = 100;
    // With the chance at 100 luck plays no part, and the four checks depend only on whether a run
    // is on and the trinket is held.
    EXPECT_FALSE(train->ShouldPlayerSkipDamage());
    train->SetInTrain(true);
    EXPECT_FALSE(train->ShouldPlayerSkipDamage());
    train->PickupTrinket(train->riotShieldTrinketObject);
    EXPECT_TRUE(train->ShouldPlayerSkipDamage());
    train->SetInTrain(false);
    EXPECT_FALSE(train->ShouldPlayerSkipDamage());
}

TEST_F(TrainRun, ThePoolAndTheShopRecords) {
    train->SetInTrain(true);
    std::set<const player::progress::TrinketObject*> seen;
    const size_t pool = train->trinketPool.size();
    ASSERT_GT(pool, 0u);
    for (size_t i = 0; i < pool; ++i) seen.insert(train->GetRandomTrinketFromPool());
    // As many different trinkets as draws means that a draw takes the trinket out of the pool.
    EXPECT_EQ(seen.size(), pool);
    EXPECT_EQ(train->GetRandomTrinketFromPool(), nullptr);  // empty: nothing, no crash
    train->ReturnTrinketToPool(*seen.begin());
    // The returned trinket is the only one in the pool, so this random draw has a single possible
    // result.
    EXPECT_EQ(train->GetRandomTrinketFromPool(), *seen.begin());

    train->SetDisplayTrinket(*seen.begin(), nullptr, 3);
    EXPECT_EQ(train->GetDisplayCost(), 3);
    EXPECT_FLOAT_EQ(train->displayTrinketTimer, train->displayTrinketTime);
    game_.Step(200);  // the display runs out on its own
    EXPECT_EQ(train->GetDisplayTrinket(), nullptr);

    // Shop records: a living pedestal holds its record; a gone one frees it.
    train::run::TicketShopItem sold;
    sold.ItemObject = engine::Assets::Get<player::progress::ItemObject>("active_pie");
    ASSERT_NE(sold.ItemObject, nullptr);
    train::run::TicketShopItem daily;  // the daily challenge is closed here: never offered
    daily.ItemObject = train->dailyItemObject;
    train::run::TicketShopItem empty;  // nothing to sell
    // The same item is listed twice on purpose for the check: each entry is a record of its own,
    // so two pedestals can sell it. The pointers handed out below point into this vector, so it
    // must not be resized or reassigned while they are in use.
    train->ticketShopItems = {daily, sold, empty, sold};
    engine::GameObject* first = engine::GameObject::Create("PedestalA");
    engine::GameObject* second = engine::GameObject::Create("PedestalB");
    engine::GameObject* third = engine::GameObject::Create("PedestalC");
    train::run::TicketShopItem* r1 = train->GetNextTicketShopItem(first);
    train::run::TicketShopItem* r2 = train->GetNextTicketShopItem(second);
    ASSERT_TRUE(r1 && r2);
    EXPECT_EQ(r1, &train->ticketShopItems[1]);
    EXPECT_EQ(r2, &train->ticketShopItems[3]);
    // Records 0 and 2 are never offered and 1 and 3 are held by living pedestals, so nothing is
    // left for the third.
    EXPECT_EQ(train->GetNextTicketShopItem(third), nullptr);
    engine::GameObject::Destroy(first);
    // The frame lets the destruction take effect. Only then does record 1 count as free and go to
    // the waiting pedestal.
    game_.Step();
    EXPECT_EQ(train->GetNextTicketShopItem(third), r1);
}

TEST_F(TrainRun, EmptyListsPickNothing) {
    train->allEnemies.clear();
    train->npcPrefabs.clear();
    train->elites.clear();
    train->SetInTrain(true);
    // Loop 3 would normally call for elites, so an empty loadout here comes from the empty list
    // and not from the first-pass rule.
    train->loop = 3;
    EXPECT_EQ(train->GetRandomEnemyPrefab(), nullptr);
    // Asking again shows that a first draw from an empty list leaves nothing behind that upsets
    // the next one.
    EXPECT_EQ(train->GetRandomEnemyPrefab(), nullptr);
    EXPECT_EQ(train->GetRandomNPCPrefab(), nullptr);
    EXPECT_TRUE(train->GetEliteLoadout(true).empty());
    // The number of elites for a boss's spawn is itself drawn and can be zero, so a single empty
    // result would prove little.
    for (int i = 0; i < 20; ++i) EXPECT_TRUE(train->GetBossSpawnEliteLoadout().empty());
    train->maps.clear();
    EXPECT_EQ(train->GetNextLevel(), nullptr);
}

// What a whole ride places, car by car.
std::vector<std::string> RideAndRecord() {
    // The game is local to the call, so it is gone on return and the next call boots a fresh one.
    test_support::BootedGame game("Main");
    std::vector<std::string> out;
    if (game.Booted()) game.Step();
    // A failed boot or journey gives an empty list, which the caller's size check catches.
    if (!game.Booted() || !test_support::TravelTo(game.host(), {"demo_station", "station_start"})) return out;
    TrainManager* train = TrainManager::Instance();
    // The first touch boards, so six touches record six arrivals. The conductor is not seen off
    // here, and a stop without an exit ends the ride early with a shorter list.
    for (int car = 0; car < 6; ++car) {
        auto* loader = test_support::MainMapLoader(game.runtime());
        auto* exit = TrainRun::FindExit(loader->GetMapRoot());
        auto* player = player::character::PlayerController::Connected();
        if (!exit || !player) break;
        exit->OnTriggerEnter2D(*player->gameObject()->GetComponent<engine::physics::CircleCollider2D>());
        game.Step();
        for (int i = 0; i < 600 && !test_support::MainSettled(game.runtime()); ++i) game.Step();
        // A line is the map index, a colon and the placed names in spawner order, so a difference
        // in either choice or position shows. A car without enemies leaves just the index and
        // colon.
        std::string line = test_support::CurrentMapIndex() + ":";
        if (auto* l = train->currentTrainConfigLoaderController.Get())
            for (const auto& s : l->trainEnemySpawners)
                if (s.Get() && s.Get()->enemyObject.Get()) line += " " + s.Get()->enemyObject.Get()->name();
        out.push_back(line);
    }
    return out;
}

TEST(TrainRunSeed, OneSeedGivesTheSameRunTwice) {
    const std::vector<std::string> first = RideAndRecord();
    // Two failed rides would both give empty lists and compare equal, so the full length is
    // required first.
    ASSERT_EQ(first.size(), 6u);
    // No seed is set in this test, so the match relies on each boot starting the random sequence
    // in the same state.
    EXPECT_EQ(RideAndRecord(), first);
}

}  // namespace
