// Pedestals in the booted game: a trinket room hands out one trinket and
// sends the rest back to the pool (also when its scene goes), the shop skips
// records it may not offer and never offers one record twice, and buying
// needs the tickets, spends exactly the price and moves on.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <vector>

#include "booted_game.h"
#include "train_game.h"
#include "map_travel.h"
#include "core/base/seam.h"
#include "core/seams/persistence_save.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "player/progress/item_object.h"
#include "player/progress/player_manager.h"
#include "player/progress/trinket_object.h"
#include "player/character/interaction_controller.h"
#include "train/run/ticket_shop_item.h"
#include "train/run/train_manager.h"
#include "train/trinkets/tickets_controller.h"
#include "train/trinkets/train_trinket_room_loader_controller.h"
#include "train/trinkets/trinket_pedestal_controller.h"

namespace {

using player::progress::ItemObject;
using player::progress::TrinketObject;
using train::run::TicketShopItem;
using train::run::TrainManager;
using train::trinkets::TrinketPedestalController;

// Builds trinket rooms and ticket shops from their templates and checks how pedestals move
// trinkets between the run's pool, the held list and the shop's records. The tests first set the
// manager's state (inTrain, loop, trinketPool or ticketShopItems), then build, because pedestals
// choose their offer in the frame that follows instantiation. After that they act through the
// interaction events or call the pedestal directly. Rooms draw from trinketPool and give back what
// was not taken; shops reserve entries of ticketShopItems. The last test reaches a room by
// travelling instead.
class Pedestals : public train_test::TrainGame {
protected:
    void SetUp() override {
        TrainGame::SetUp();
        if (HasFatalFailure()) return;
        progress = player::progress::PlayerManager::Instance();
        ASSERT_NE(progress, nullptr);
    }

    // A trinket room of the template, built where the game builds maps; its pedestals after its first frame.
    std::vector<TrinketPedestalController*> BuildRoom(engine::GameObject** roomOut = nullptr) {
        engine::GameObject* room = engine::Instantiate(engine::Templates::Get("TrainTrinketRoom"));
        if (roomOut) *roomOut = room;
        // Pedestals get their offers during this frame; read before it, they would still be
        // without one.
        game.Step();
        std::vector<TrinketPedestalController*> out;
        if (!room) return out;
        // Follows the loader's own list and leaves out references that no longer resolve. The
        // returned raw pointers are good only as long as the room exists.
        for (const auto& ref : room->GetComponent<train::trinkets::TrainTrinketRoomLoaderController>()->trinketPedestalControllers)
            if (ref.Get()) out.push_back(ref.Get());
        return out;
    }
    std::vector<TrinketPedestalController*> BuildShop() {
        // The stock and the attempted-train flag must be in place before this call, since the
        // pedestals pick their records in the step below.
        engine::GameObject* shop = engine::Instantiate(engine::Templates::Get("TicketShop"));
        game.Step();
        std::vector<TrinketPedestalController*> out;
        if (shop) out = shop->GetComponentsInChildren<TrinketPedestalController>(true);
        return out;
    }
    // Exactly one entry counts as being in the pool, so a trinket that was sent back twice fails
    // just like one that was lost.
    bool InPool(const TrinketObject* t) const {
        return std::count(train->trinketPool.begin(), train->trinketPool.end(), t) == 1;
    }

    player::progress::PlayerManager* progress = nullptr;
};

TEST_F(Pedestals, TakingOneTrinketOfARoomReturnsTheOthersAndTheNextRoomMayOfferThem) {
    train->inTrain = true;
    // Four trinkets for three pedestals leave exactly one in the pool, which the test later uses
    // to tell returned trinkets from the one never offered.
    train->trinketPool = {Trinket("trinket_acid"), Trinket("trinket_keg"), Trinket("trinket_wings"),
                          Trinket("trinket_coffee")};
    // Has to exist before the room is built, because the setup messages are logged while BuildRoom
    // runs.
    engine::LogCapture log;
    const auto pedestals = BuildRoom();
    ASSERT_EQ(pedestals.size(), 3u);
    std::set<const TrinketObject*> offered;
    for (auto* p : pedestals) {
        ASSERT_NE(p->trinketObject, nullptr);
        EXPECT_TRUE(log.Contains("Setting up with trinket \"" + p->trinketObject->Name() + "\"."));
        EXPECT_TRUE(p->interactionController.Get()) << "a pedestal with a trinket has its interaction point";
        offered.insert(p->trinketObject);
    }
    EXPECT_EQ(offered.size(), 3u) << "three different trinkets";
    ASSERT_EQ(train->trinketPool.size(), 1u);
    const TrinketObject* unoffered = train->trinketPool[0];

    // The three offers are saved first, since taking one empties the pedestals and their
    // trinketObject pointers become null.
    const TrinketObject* taken = pedestals[1]->trinketObject;
    const TrinketObject* left0 = pedestals[0]->trinketObject;
    const TrinketObject* left2 = pedestals[2]->trinketObject;
    pedestals[1]->interactionController.Get()->OnInteract.Invoke();  // the player presses interact there
    EXPECT_EQ(train->GetHeldTrinkets(), std::vector<const TrinketObject*>{taken});
    // One trinket was never drawn and two come back from the other pedestals: 1 + 2 = 3, with the
    // taken one staying out.
    EXPECT_EQ(train->trinketPool.size(), 3u);
    EXPECT_TRUE(InPool(left0));
    EXPECT_TRUE(InPool(left2));
    EXPECT_FALSE(InPool(taken));
    pedestals[1]->TakeTrinket();  // a second press takes nothing more
    EXPECT_EQ(train->GetHeldTrinkets().size(), 1u);

    game.Step(2);  // emptied pedestals hide and lose their interaction point
    for (auto* p : pedestals) {
        EXPECT_EQ(p->trinketObject, nullptr);
        EXPECT_FALSE(p->spriteRenderer.Get()->enabled());
        EXPECT_FALSE(p->interactionController.Get());
    }

    // The next room draws from what went back.
    const auto next = BuildRoom();
    ASSERT_EQ(next.size(), 3u);
    std::set<const TrinketObject*> again;
    for (auto* p : next) again.insert(p->trinketObject);
    // The pool holds exactly as many trinkets as there are pedestals, so the whole pool is offered
    // and the comparison holds whatever the order of the draw.
    EXPECT_EQ(again, (std::set<const TrinketObject*>{left0, left2, unoffered}));
}

TEST_F(Pedestals, ARoomDestroyedWithoutATakeReturnsAllAndAnEmptyPoolLeavesPedestalsEmpty) {
    train->inTrain = true;
    train->trinketPool = {Trinket("trinket_acid"), Trinket("trinket_keg")};
    engine::GameObject* room = nullptr;
    const auto pedestals = BuildRoom(&room);
    ASSERT_EQ(pedestals.size(), 3u);
    EXPECT_TRUE(train->trinketPool.empty());
    int empty = 0;
    // Each comparison adds 1 for a pedestal without a trinket: three pedestals less two trinkets
    // gives 1.
    for (auto* p : pedestals) empty += p->trinketObject == nullptr;
    EXPECT_EQ(empty, 1) << "two trinkets for three pedestals";
    game.Step();
    for (auto* p : pedestals)
        if (!p->trinketObject) EXPECT_FALSE(p->spriteRenderer.Get()->enabled());

    engine::GameObject::Destroy(room);
    game.Step();
    // A size of 2 also shows that the pedestal which never had a trinket put no null entry into
    // the pool.
    EXPECT_EQ(train->trinketPool.size(), 2u);
    EXPECT_TRUE(InPool(Trinket("trinket_acid")));
    EXPECT_TRUE(InPool(Trinket("trinket_keg")));
    EXPECT_TRUE(train->GetHeldTrinkets().empty());
}

TEST_F(Pedestals, ARoomInALaterLoopHasNoPedestals) {
    train->inTrain = true;
    train->loop = 1;
    train->trinketPool = {Trinket("trinket_acid"), Trinket("trinket_keg"), Trinket("trinket_wings")};
    engine::GameObject* room = nullptr;
    // The returned list is ignored here; the test needs the room itself, to search its tree after
    // one more frame.
    BuildRoom(&room);
    game.Step();
    EXPECT_TRUE(room->GetComponentsInChildren<TrinketPedestalController>(true).empty());
    // All three trinkets are still there, so the pedestals that went away kept nothing from the
    // pool.
    EXPECT_EQ(train->trinketPool.size(), 3u);
}

TEST_F(Pedestals, TheShopSkipsWhatItMayNotOfferAndNeverOffersARecordTwice) {
    const ItemObject* unique = Item("key_boots");
    ASSERT_NE(unique, nullptr);
    ASSERT_TRUE(unique->OnlyOne);
    // Picking up an OnlyOne item makes it one the shop may not offer, which is why record 0 is
    // passed over below.
    unique->Pickup();  // owned already
    const TrinketObject* unlocked = Trinket("trinket_coffee");
    unlocked->Unlock();
    const TrinketObject* locked = Trinket("trinket_drone");
    ASSERT_FALSE(locked->GetUnlocked());
    const ItemObject* pie = Item("active_pie");
    ASSERT_TRUE(pie && pie->CanSpawn());
    // Records 0 and 1 are made unfit (owned, already unlocked) and 2 and 3 fit, so the first
    // pedestal should get record 2, the second record 3 and the third none.
    train->ticketShopItems.assign(4, TicketShopItem{});
    train->ticketShopItems[0].ItemObject = unique;
    train->ticketShopItems[1].TrinketObject = unlocked;
    train->ticketShopItems[2].TrinketObject = locked;
    train->ticketShopItems[3].ItemObject = pie;
    SetAttemptedTrain();

    const auto shop = BuildShop();
    ASSERT_EQ(shop.size(), 3u);
    // Compares addresses: a pedestal points into the ticketShopItems vector itself. Resizing or
    // reassigning that vector while a shop is standing would leave these pointers dangling.
    EXPECT_EQ(shop[0]->ticketShopItem, &train->ticketShopItems[2]);
    EXPECT_EQ(shop[1]->ticketShopItem, &train->ticketShopItems[3]);
    EXPECT_EQ(shop[2]->ticketShopItem, nullptr) << "nothing else qualifies";
    game.Step();
    EXPECT_FALSE(shop[2]->interactionController.Get());
    EXPECT_FALSE(shop[2]->spriteRenderer.Get()->enabled());
    EXPECT_TRUE(shop[0]->spriteRenderer.Get()->enabled());
    // Pedestals draw the record's Sprite, whereas the panel and the icon row use the name of its
    // Icon.
    EXPECT_EQ(shop[0]->spriteRenderer.Get()->sprite, locked->Sprite);
    EXPECT_EQ(shop[1]->spriteRenderer.Get()->sprite, pie->Sprite);
}

TEST_F(Pedestals, TheStationsStockPassesOverTheDailyEntryItemWhileTheDailyIsClosed) {
    ASSERT_FALSE(train->ticketShopItems.empty());
    // Makes sure the daily entry item really heads the stock. Were it missing from there, finding
    // it on no pedestal would prove nothing.
    ASSERT_EQ(train->ticketShopItems[0].ItemObject, train->dailyItemObject);
    SetAttemptedTrain();
    const auto shop = BuildShop();
    ASSERT_EQ(shop.size(), 3u);
    for (auto* p : shop) {
        ASSERT_NE(p->ticketShopItem, nullptr);
        EXPECT_TRUE(p->ticketShopItem->IsValid());
        EXPECT_NE(p->ticketShopItem->ItemObject, train->dailyItemObject);
    }
}

TEST_F(Pedestals, TheShopStaysEmptyBeforeTheFirstTrainRun) {
    train->ticketShopItems.assign(1, TicketShopItem{});
    // A locked trinket that the shop would offer once the train has been attempted, so an empty
    // pedestal here comes down to the missing flag.
    train->ticketShopItems[0].TrinketObject = Trinket("trinket_drone");
    const auto shop = BuildShop();
    ASSERT_FALSE(shop.empty());
    for (auto* p : shop) {
        // The setup flag shows that the pedestal did run its setup and settled on no record,
        // rather than not having got that far.
        EXPECT_TRUE(p->setup);
        EXPECT_EQ(p->ticketShopItem, nullptr);
    }
    // The record must stay free, or a pedestal offering nothing would still hold it back from the
    // others.
    EXPECT_FALSE(train->ticketShopItems[0].IsReserved());
}

TEST_F(Pedestals, BuyingNeedsTheTicketsSpendsThePriceAndMovesOn) {
    const TrinketObject* drone = Trinket("trinket_drone");
    const TrinketObject* horns = Trinket("trinket_horns");
    ASSERT_FALSE(drone->GetUnlocked());
    ASSERT_FALSE(horns->GetUnlocked());
    // Four records for three pedestals leave record 3 as the only free one, so it is what the
    // first pedestal moves on to after its sale. Only the two records sold there get a price, 4
    // and 2.
    train->ticketShopItems.assign(4, TicketShopItem{});
    train->ticketShopItems[0].TrinketObject = drone;
    train->ticketShopItems[0].Cost = 4;
    train->ticketShopItems[1].TrinketObject = horns;
    train->ticketShopItems[2].TrinketObject = Trinket("trinket_saw");
    train->ticketShopItems[3].TrinketObject = Trinket("trinket_package");
    train->ticketShopItems[3].Cost = 2;
    SetAttemptedTrain();
    const auto shop = BuildShop();
    ASSERT_EQ(shop.size(), 3u);
    ASSERT_EQ(shop[0]->ticketShopItem, &train->ticketShopItems[0]);

    // Standing at a shop pedestal shows its record with the price.
    shop[0]->interactionController.Get()->OnOpen.Invoke();
    game.Step();
    EXPECT_EQ(train->GetDisplayTrinket(), drone);
    EXPECT_EQ(train->GetDisplayCost(), 4);
    shop[0]->interactionController.Get()->OnClose.Invoke();

    progress->AddInventoryTickets(3);
    shop[0]->interactionController.Get()->OnInteract.Invoke();  // 3 of 4
    // A refused purchase must leave all three things alone: the tickets, the unlock state and the
    // record on the pedestal.
    EXPECT_EQ(progress->GetInventoryTickets(), 3);
    EXPECT_FALSE(drone->GetUnlocked());
    EXPECT_EQ(shop[0]->ticketShopItem, &train->ticketShopItems[0]);

    // Brings the purse to 6; the drone at 4 leaves 2, and the package at 2 then leaves 0.
    progress->AddInventoryTickets(3);
    shop[0]->BuyItem();
    EXPECT_EQ(progress->GetInventoryTickets(), 2);
    EXPECT_TRUE(drone->GetUnlocked());
    // The next free record (the first three are held by the three pedestals).
    EXPECT_EQ(shop[0]->ticketShopItem, &train->ticketShopItems[3]);

    // Started only after the first sale, so the message can come from nothing but the one that
    // empties the pedestal.
    engine::LogCapture log;
    shop[0]->BuyItem();
    EXPECT_EQ(progress->GetInventoryTickets(), 0);
    EXPECT_TRUE(Trinket("trinket_package")->GetUnlocked());
    EXPECT_TRUE(log.Contains("I should be destroying this rn?"));
    EXPECT_EQ(shop[0]->ticketShopItem, nullptr) << "the stock ran out for this pedestal";
    game.Step();
    EXPECT_FALSE(shop[0]->interactionController.Get());
    EXPECT_FALSE(shop[0]->spriteRenderer.Get()->enabled());
    shop[0]->BuyItem();  // an empty pedestal sells nothing
    EXPECT_EQ(progress->GetInventoryTickets(), 0);
}

TEST_F(Pedestals, StandingAtAPedestalKeepsItsOfferOnDisplayAndWigglesIt) {
    train->inTrain = true;
    train->trinketPool = {Trinket("trinket_acid"), Trinket("trinket_keg"), Trinket("trinket_wings")};
    const auto pedestals = BuildRoom();
    ASSERT_EQ(pedestals.size(), 3u);
    TrinketPedestalController* p = pedestals[0];
    p->interactionController.Get()->OnOpen.Invoke();  // the player walks up to it
    // An offer shown once would have run out by now, so the open pedestal has to keep renewing it.
    game.Step(200);  // far past the display's own 2.5 s
    EXPECT_EQ(train->GetDisplayTrinket(), p->trinketObject);
    // A trinket room's offer carries price 0, the value with which the panel shows no cost.
    EXPECT_EQ(train->GetDisplayCost(), 0);
    EXPECT_NEAR(p->openAmount, 1, 1e-3);
    p->interactionController.Get()->OnClose.Invoke();
    EXPECT_FALSE(p->open);
    // No frame is stepped between closing and this check: OnClose itself must clear the display
    // instead of waiting for it to run out.
    EXPECT_EQ(train->GetDisplayTrinket(), nullptr);
    // openAmount eases back over several frames, unlike the open flag. Once it is close to 0 the
    // sprite's scale must be at 1 again.
    game.Step(120);
    EXPECT_NEAR(p->openAmount, 0, 1e-3);
    EXPECT_FLOAT_EQ(p->spriteRenderer.Get()->transform().LocalScale().x, 1);
}

}  // namespace

namespace {

// The trinket room car as the game loads it: its pedestals take three
// trinkets from the run's pool, and leaving without taking any sends them
// all back when the car's scene goes.
TEST(TrinketRoomCar, LeavingWithoutTakingReturnsAllItsTrinkets) {
    // Uses no fixture and sets neither inTrain nor the pool: both must come from travelling into
    // the car, the way a run starts in the game.
    test_support::BootedGame game{"Main"};
    ASSERT_TRUE(game.Booted());
    ASSERT_TRUE(test_support::TravelTo(game.host(), {"demo_meadow", "start"}));
    ASSERT_TRUE(test_support::TravelTo(game.host(), {"train_car_trinkets", "train_last"}));
    TrainManager* train = TrainManager::Instance();
    ASSERT_TRUE(train->GetInTrain());
    std::vector<TrinketPedestalController*> pedestals;
    // The car is loaded as a scene of its own, so the pedestals are looked for under the roots of
    // every loaded scene.
    for (engine::Scene* scene : game.runtime().Scenes())
        for (engine::GameObject* root : scene->roots())
            for (auto* p : root->GetComponentsInChildren<TrinketPedestalController>(true)) pedestals.push_back(p);
    ASSERT_EQ(pedestals.size(), 3u);
    std::set<const TrinketObject*> offered;
    for (auto* p : pedestals) offered.insert(p->trinketObject);
    EXPECT_EQ(offered.size(), 3u);
    // A set counts null as a value too, so two trinkets and one empty pedestal would also give a
    // size of 3.
    EXPECT_FALSE(offered.count(nullptr));
    for (const TrinketObject* t : offered)
        EXPECT_EQ(std::count(train->trinketPool.begin(), train->trinketPool.end(), t), 0);
    // Measured after the pedestals have drawn, so a full return has to add exactly three.
    const size_t left = train->trinketPool.size();

    ASSERT_TRUE(test_support::TravelTo(game.host(), {"demo_meadow", "start"}));
    EXPECT_FALSE(train->GetInTrain());
    EXPECT_EQ(train->trinketPool.size(), left + 3);
    for (const TrinketObject* t : offered)
        EXPECT_EQ(std::count(train->trinketPool.begin(), train->trinketPool.end(), t), 1);
}

}  // namespace
