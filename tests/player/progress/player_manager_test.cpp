// The player's lasting progress: inventories kept in the save store (across
// map loads, wipes and replaced saves), hearts, keys, tickets, documents,
// completion, danger and the heartbeat.
#include <cmath>

#include "engine/audio/null_backend.h"
#include "player/progress/hat_item_object.h"
#include "player_fixture.h"

namespace player::progress::test {
namespace {

class ProgressTest : public PlayerFixture {
protected:
    const ItemObject* Item(const char* name) { return Asset<ItemObject>(name); }
};

// Stored keys are built from the inventory's name in lower case: an amount, one numbered slot for
// each item and the equipped item. Two active items give amount 2 and slots 0 and 1.
TEST_F(ProgressTest, InventoriesAreKeptInTheSaveStore) {
    progress->InventoryAddItem(Item("active_watering"));
    progress->InventoryAddItem(Item("active_sword"));
    progress->InventoryAddItem(Item("key_boots"));
    progress->InventoryAddItem(Item("hat_straw"));
    EXPECT_EQ(store->GetData("inventory_items_active_amount", 0, false), 2);
    EXPECT_EQ(store->GetData("inventory_items_active_0", "", false), "active_watering");
    EXPECT_EQ(store->GetData("inventory_items_active_1", "", false), "active_sword");
    EXPECT_EQ(store->GetData("inventory_items_active_equipped", "", false), "active_sword");  // the newest
    EXPECT_EQ(store->GetData("inventory_items_key_amount", 0, false), 1);
    EXPECT_EQ(store->GetData("inventory_items_key_equipped", "x", false), "");  // keys are not equippable
    EXPECT_EQ(store->GetData("inventory_items_hat_equipped", "", false), "hat_straw");
    EXPECT_TRUE(achievements.Has("ITEM_ACTIVE_SWORD"));
    EXPECT_TRUE(achievements.Has("ITEM_KEY_BOOTS"));
    EXPECT_TRUE(achievements.Has("FIRST_HAT"));
    EXPECT_FALSE(achievements.Has("ITEM_HAT_STRAW"));  // hats unlock no achievement of their own here
}

// The lists and the health live in the manager, outside the Main scene. A new character must not
// refill the health: 7 of 12 stays 7.
TEST_F(ProgressTest, InventoriesAndHealthSurviveAMapChange) {
    FakePlayer* first = LoadMain();
    EXPECT_EQ(progress->GetConnectedPlayer(), first);
    progress->InventoryAddItem(Item("active_watering"));
    progress->InventoryAddItem(Item("active_sword"));
    progress->InventoryAddItem(Item("key_gloves"));
    progress->SetCurrentHealth(7);
    UnloadMain();
    EXPECT_FALSE(progress->GetConnectedToPlayer()) << "the old character is gone with its scene";

    FakePlayer* second = LoadMain();
    EXPECT_EQ(progress->GetConnectedPlayer(), second);
    EXPECT_EQ(progress->GetCurrentHealth(), 7);
    const auto& active = Inv("Active").GetItems();
    ASSERT_EQ(active.size(), 2u);
    EXPECT_EQ(active[0], Item("active_watering"));
    EXPECT_EQ(Inv("Active").GetEquippedItem(), Item("active_sword"));
    EXPECT_TRUE(progress->InventoryContainsItem(Item("key_gloves")));
}

TEST_F(ProgressTest, AWipeOrAReplacedSaveShowsInTheNextFrame) {
    progress->InventoryAddItem(Item("active_sword"));
    progress->InventoryAddItem(Item("hat_cloud"));
    store->Wipe();
    Step();
    EXPECT_TRUE(Inv("Active").GetItems().empty());
    EXPECT_TRUE(Inv("Hat").GetItems().empty());
    EXPECT_TRUE(Item("active_sword")->CanSpawn());

    // A save brought in from elsewhere (the cloud): the store's records change under the manager.
    persistence::save::DataContainer other;
    other.version = 1;
    // Amount 3 makes the manager read slots 0 to 2: a pie, an index with no asset and a second
    // pie. The unknown one drops out, which leaves two items, and the sword in slot 7 is out of
    // reach.
    other.ints->push_back(persistence::save::DataInt{"inventory_items_active_amount", 3});
    other.strings->push_back(persistence::save::DataString{"inventory_items_active_0", "active_pie"});
    other.strings->push_back(persistence::save::DataString{"inventory_items_active_1", "no_such_item"});
    other.strings->push_back(persistence::save::DataString{"inventory_items_active_2", "active_pie"});
    other.strings->push_back(persistence::save::DataString{"inventory_items_active_equipped", "active_pie"});
    other.strings->push_back(persistence::save::DataString{"inventory_items_active_7", "active_sword"});  // stale slot
    other.ints->push_back(persistence::save::DataInt{"inventory_hearts", 2});
    store->ArrayToList(other);
    Step();
    const auto& active = Inv("Active").GetItems();
    ASSERT_EQ(active.size(), 2u) << "an unknown index is skipped; slots past the amount are not read";
    EXPECT_EQ(active[0], Item("active_pie"));
    EXPECT_EQ(active[1], Item("active_pie"));
    EXPECT_EQ(Inv("Active").GetEquippedItem(), Item("active_pie"));
    EXPECT_EQ(progress->GetMaxHearts(), 5);
}

// The count says two billion while slot 0 alone is filled. The manager caps the number of slots it
// reads, ends with one item, and logs this once although three frames run.
TEST_F(ProgressTest, ADamagedSlotCountDoesNotHang) {
    store->SetData("inventory_items_key_amount", 2000000000, false);
    store->SetData("inventory_items_key_0", std::string("key_stool"), false);
    engine::LogCapture log;
    Step(3);
    EXPECT_EQ(Inv("Key").GetItems().size(), 1u);
    EXPECT_EQ(log.Count("slots; reading the first"), 1u);
}

TEST_F(ProgressTest, InventoryOperations) {
    Inventory& active = Inv("Active");
    int changes = 0;
    active.GetOnChangedEvent().Add([&] { ++changes; });
    const auto *can = Item("active_watering"), *sword = Item("active_sword"), *pie = Item("active_pie");
    active.Add(can);
    active.Add(sword);
    active.Add(pie);
    active.Add(pie);  // duplicates are allowed
    EXPECT_EQ(active.GetItems().size(), 4u);
    EXPECT_EQ(active.GetEquippedItem(), pie);
    // A second pie stays in the list, yet nothing is equipped afterwards: the equipped item is
    // known by its asset and not by its slot, so removing one copy clears it.
    active.Remove(pie);  // the first one
    EXPECT_EQ(active.GetItems().size(), 3u);
    EXPECT_EQ(active.GetEquippedItem(), nullptr) << "removing the equipped item leaves none";
    active.Equip(Item("key_boots"));  // not in this inventory
    EXPECT_EQ(active.GetEquippedItem(), nullptr);
    active.Equip(sword);
    EXPECT_EQ(active.GetEquippedItem(), sword);
    // Fits four additions, one removal and both Equip calls, the one for the foreign item
    // included.
    EXPECT_EQ(changes, 7);
    Inventory& keys = Inv("Key");
    keys.Add(Item("key_boots"));
    keys.Equip(Item("key_boots"));
    EXPECT_EQ(keys.GetEquippedItem(), nullptr) << "key items are never equipped";
    EXPECT_EQ(progress->GetInventory("active"), nullptr) << "names match exactly";
}

// The items wrap in the order in which they were added, here watering, sword, shovel. With a
// single item there is nothing to swap to, so the call returns false and the item stays equipped.
TEST_F(ProgressTest, QuickSwapWrapsRoundTheActiveItems) {
    Inventory& active = Inv("Active");
    const auto *a = Item("active_watering"), *b = Item("active_sword"), *c = Item("active_shovel");
    active.Add(a);
    EXPECT_FALSE(progress->Quickswap(true));
    EXPECT_EQ(active.GetEquippedItem(), a);
    active.Add(b);
    active.Add(c);
    // Inside this test the name hides the fixture's Step method.
    struct Step {
        const ItemObject* from;
        bool right;
        const ItemObject* to;
    };
    // Nothing equipped counts as standing on slot 0: to the right that gives slot 1, b, and to the
    // left it wraps to slot 2, c. From c, a step to the right wraps to a.
    const Step steps[] = {{a, false, c}, {c, true, a}, {a, true, b}, {b, true, c}, {nullptr, true, b}, {nullptr, false, c}};
    for (const Step& s : steps) {
        active.Equip(s.from);
        EXPECT_TRUE(progress->Quickswap(s.right));
        EXPECT_EQ(active.GetEquippedItem(), s.to);
    }
}

// A heart is worth 4 health and a new save allows 3 hearts. The health is kept between 0 and the
// maximum, so -5 becomes 0 and 99 becomes 12, and reaching 0 marks the player dead.
TEST_F(ProgressTest, HealthAndHeartContainers) {
    EXPECT_EQ(progress->GetMaxHealth(), 12);  // 3 hearts of 4
    EXPECT_EQ(progress->GetCurrentHealth(), 12);
    struct Case {
        int set, stored;
        bool dead;
    };
    for (const Case& c : {Case{5, 5, false}, Case{0, 0, true}, Case{-5, 0, true}, Case{99, 12, true}}) {
        progress->dead = false;
        progress->SetCurrentHealth(c.set);
        EXPECT_EQ(progress->GetCurrentHealth(), c.stored) << c.set;
        EXPECT_EQ(progress->dead, c.dead && c.stored == 0) << c.set;
    }

    FakePlayer* p = LoadMain();
    progress->SetCurrentHealth(3);
    const auto* heart = Item("heart_a");
    // A heart item raises the inventory_hearts counter instead of joining a list. One container
    // makes 4 hearts, so the maximum is 16; the pickup heals from 3 to that value and passes it to
    // the connected character.
    progress->InventoryAddItem(heart);
    EXPECT_EQ(store->GetData("inventory_hearts", 0, false), 1);
    EXPECT_EQ(progress->GetCurrentHealth(), 16);
    EXPECT_EQ(p->maxHealthGiven, 16);
    // The second container reaches heartsMax, 2, which unlocks the achievement. The third leaves
    // the counter at 2 but still heals from 1 to 20, which is 5 hearts of 4.
    progress->InventoryAddItem(heart);
    EXPECT_TRUE(achievements.Has("ALL_HEARTS"));
    achievements.unlocked.clear();
    progress->SetCurrentHealth(1);
    progress->InventoryAddItem(heart);  // already at the most: still heals and re-checks
    EXPECT_EQ(store->GetData("inventory_hearts", 0, false), 2);
    EXPECT_EQ(progress->GetCurrentHealth(), 20);
    EXPECT_TRUE(achievements.Has("ALL_HEARTS"));
    EXPECT_FALSE(progress->InventoryContainsItem(heart));

    // Dead follows the character while one is connected.
    p->deadFlag = true;
    EXPECT_TRUE(progress->GetDead());
    p->deadFlag = false;
    EXPECT_FALSE(progress->GetDead());
}

// The ticket count is brought into 0 to 999 on reading, so a stored 1200 reads as 999 and -40 as
// 0. The next addition starts from the corrected value: -40 and 5 more give 5.
TEST_F(ProgressTest, KeysAndTickets) {
    progress->AddInventoryKeys(2);
    progress->AddInventoryKeys(-1);
    EXPECT_EQ(progress->GetInventoryKeys(), 1);
    EXPECT_EQ(store->GetData("inventory_keys", 0, false), 1);

    store->SetData("inventory_tickets", 1200, false);
    EXPECT_EQ(progress->GetInventoryTickets(), 999);
    store->SetData("inventory_tickets", -40, false);
    EXPECT_EQ(progress->GetInventoryTickets(), 0);
    progress->AddInventoryTickets(5);
    EXPECT_FALSE(progress->SpendInventoryTickets(6));
    EXPECT_EQ(progress->GetInventoryTickets(), 5);
    EXPECT_TRUE(progress->SpendInventoryTickets(5));
    EXPECT_EQ(progress->GetInventoryTickets(), 0);
    progress->AddInventoryTickets(2000);
    EXPECT_EQ(store->GetData("inventory_tickets", 0, false), 999);
}

TEST_F(ProgressTest, CountersReadFromAHandEditedSaveAreKeptInRange) {
    struct Case {
        const char* key;
        std::int32_t stored;
        int (*read)(PlayerManager&);
        int expected;
    } cases[] = {
        {"inventory_keys", 2147483647, [](PlayerManager& p) { return p.GetInventoryKeys(); }, 999},
        {"inventory_keys", -12, [](PlayerManager& p) { return p.GetInventoryKeys(); }, 0},
        {"inventory_tickets", 2147483647, [](PlayerManager& p) { return p.GetInventoryTickets(); }, 999},
        {"inventory_hearts", 2147483647, [](PlayerManager& p) { return p.GetMaxHearts(); }, 3 + 2},  // heartsMax 2
        {"inventory_hearts", -3, [](PlayerManager& p) { return p.GetMaxHearts(); }, 3},
    };
    // Hearts are limited by heartsMax before the 3 default ones are added: the largest 32-bit
    // value becomes 2 and gives 5, and -3 becomes 0 and gives 3.
    for (const Case& c : cases) {
        store->SetData(c.key, c.stored, false);
        EXPECT_EQ(c.read(*progress), c.expected) << c.key << " " << c.stored;
    }
    // Picking up a key at the top of the range neither overflows nor grows.
    store->SetData("inventory_keys", 2147483647, false);
    // Adding 1 to the raw value would overflow a signed 32-bit integer, so the count has to be
    // limited first: 999 plus 1, cut back to 999.
    progress->AddInventoryKeys(1);
    EXPECT_EQ(store->GetData("inventory_keys", 0, false), 999);
    store->SetData("inventory_hearts", 2147483647, false);
    progress->InventoryAddItem(Item("heart_a"));
    EXPECT_EQ(store->GetData("inventory_hearts", 0, false), 2);
}

TEST_F(ProgressTest, AnEquippedItemTheStoreNoLongerHoldsIsUnequipped) {
    progress->InventoryAddItem(Item("active_sword"));
    ASSERT_EQ(Inv("Active").GetEquippedItem(), Item("active_sword"));
    store->Wipe();  // the store goes under the running game (New Game, a cloud choice)
    Step();
    EXPECT_EQ(Inv("Active").GetEquippedItem(), nullptr);
    // Push writes the list as the manager holds it, so an equipped item left over from before the
    // wipe would return to the store here.
    Inv("Active").Push();  // the next write stores no ghost
    EXPECT_EQ(store->GetData("inventory_items_active_equipped", std::string("?"), false), "");

    // Still held after the store changed: stays equipped.
    progress->InventoryAddItem(Item("active_sword"));
    progress->InventoryAddItem(Item("active_pie"));
    Inv("Active").Equip(Item("active_sword"));
    // Only the equipped entry changes while both items stay in the stored list; the manager must
    // follow the store from the sword to the pie in the next frame.
    store->SetData("inventory_items_active_equipped", std::string("active_pie"), false);
    Step();
    EXPECT_EQ(Inv("Active").GetEquippedItem(), Item("active_pie"));
}

// There are five documents, and doc_closing is left out of GetAllDocumentsRipped. Three ripped are
// not enough, the fourth, doc_map, completes that check, and GetAllDocumentsRippedReal waits for
// the fifth.
TEST_F(ProgressTest, DocumentsAndEndings) {
    const auto* opening = Asset<DocumentObject>("doc_opening");
    const auto* closing = Asset<DocumentObject>("doc_closing");  // does not count for the ending
    for (const char* name : {"doc_opening", "doc_deed", "doc_memo"}) progress->SetDocumentRipped(Asset<DocumentObject>(name));
    EXPECT_EQ(progress->GetAmountOfDocumentsRipped(), 3);
    EXPECT_FALSE(progress->GetAllDocumentsRipped());
    progress->SetDocumentRipped(Asset<DocumentObject>("doc_map"));
    EXPECT_TRUE(progress->GetAllDocumentsRipped());
    EXPECT_FALSE(progress->GetAllDocumentsRippedReal());
    progress->SetDocumentRipped(closing);
    EXPECT_TRUE(progress->GetAllDocumentsRippedReal());
    EXPECT_TRUE(achievements.Has("ALL_DOCUMENTS"));
    progress->WipeDocuments();
    EXPECT_FALSE(progress->GetDocumentRipped(opening));
    // With true as the fallback, false can come only from an entry the wipe wrote for this
    // document.
    EXPECT_FALSE(store->GetData("document_doc_opening_ripped", true, false));

    EXPECT_FALSE(progress->WasGameBeat());
    progress->GameBeat();
    EXPECT_TRUE(progress->WasGameBeat());
    EXPECT_TRUE(achievements.Has("GAME_BEAT"));
    progress->TrainBeat();
    EXPECT_TRUE(progress->WasTrainBeat());
    EXPECT_TRUE(achievements.Has("GAME_TRAIN"));
}

TEST_F(ProgressTest, HardResetEmptiesEverythingAndANewGameStartsAtFullDefaultHealth) {
    progress->InventoryAddItem(Item("active_sword"));
    progress->InventoryAddItem(Item("heart_a"));
    progress->AddInventoryKeys(3);
    progress->SetDocumentRipped(Asset<DocumentObject>("doc_deed"));
    // The lists, the keys and the documents are checked without a frame in between, so the reset
    // has to empty the manager's own copies and cannot leave that to the next read of the store.
    progress->ResetPlayer(true);
    store->Wipe();  // New Game: the title menu wipes after the reset
    EXPECT_TRUE(Inv("Active").GetItems().empty());
    EXPECT_EQ(progress->inventoryKeys, 0);
    EXPECT_EQ(progress->GetAmountOfDocumentsRipped(), 0);
    LoadMain();
    EXPECT_EQ(progress->GetCurrentHealth(), 12) << "no more health than the wiped save allows";

    progress->SetCurrentHealth(2);
    progress->ResetPlayer(false);  // Retry
    EXPECT_EQ(progress->GetCurrentHealth(), 12);
}

// Danger rises over the last heart, by a quarter for each point below 4: health 3 gives 0.25 and
// health 1 gives 0.75. It stays at 0 from 4 upward and at 1 from 0 downward.
TEST_F(ProgressTest, DangerTargetsAndSmoothing) {
    struct Case {
        int health;
        float target;
    };
    for (const Case& c : {Case{12, 0}, Case{4, 0}, Case{3, 0.25f}, Case{2, 0.5f}, Case{1, 0.75f}, Case{0, 1}, Case{-3, 1}})
        EXPECT_FLOAT_EQ(PlayerManager::DangerForHealth(c.health), c.target) << c.health;

    LoadMain();
    progress->SetCurrentHealth(2);
    // Starts the smoothing from a known value. A frame covers 8 times the frame time of the
    // remaining distance: 8/60 of 0.5 is about 0.067.
    progress->danger = 0;
    Step();
    const float expected = 0.5f * std::clamp(8.0f / 60.0f, 0.0f, 1.0f);
    EXPECT_NEAR(progress->GetDanger(), expected, 1e-4f);
    Step(120);
    EXPECT_NEAR(progress->GetDanger(), 0.5f, 1e-3f);
    EXPECT_NEAR(audio.GetParameter("Danger"), progress->GetDanger(), 1e-6f);

    // Without a player the danger drops at once.
    UnloadMain();
    EXPECT_EQ(progress->GetDanger(), 0.0f);
    EXPECT_EQ(audio.GetParameter("Danger"), 0.0f);
}

// A popup spawner whose popup is always up.
struct OpenPopup : core::seams::PopupSpawner {
    bool SpawnPopup(const engine::Template*, std::function<void()>, std::function<void()>) override { return false; }
    void LosePopup() override {}
    // Address 1 is no popup object. It serves just to be non-null, so the code under test may
    // compare the pointer but would crash on using it.
    core::popups::PopupBase* GetCurrentPopup() const override { return reinterpret_cast<core::popups::PopupBase*>(0x1); }
};

// UpdateDanger with true applies the target at once, without smoothing, so the values can be
// checked without running frames: 0.75 for health 1, then 0 as soon as a popup is reported.
TEST_F(ProgressTest, DangerIsZeroWhileAPopupIsOpen) {
    LoadMain();
    progress->SetCurrentHealth(1);
    progress->UpdateDanger(true);
    EXPECT_FLOAT_EQ(progress->GetDanger(), 0.75f);
    OpenPopup popup;
    game->ConnectPopupSpawner(&popup);
    progress->UpdateDanger(true);
    EXPECT_FLOAT_EQ(progress->GetDanger(), 0.0f);
    // The popup spawner is local to this test while the game manager lives until TearDown, so the
    // pointer is withdrawn before it dangles.
    game->ConnectPopupSpawner(nullptr);
}

// The sound needs both low health and the option. Turning the option on again starts it with no
// change in health.
TEST_F(ProgressTest, HeartbeatPlaysAtLowHealthOnlyWithTheOption) {
    auto* null = audio.GetNullBackend();
    auto playing = [&] {
        for (const auto& v : null->Playing())
            if (v.event == "event:/Player/Heartbeat") return true;
        return false;
    };
    LoadMain();
    Step(2);
    EXPECT_FALSE(playing());
    progress->SetCurrentHealth(3);
    Step(2);
    EXPECT_TRUE(playing());
    Step(30);
    EXPECT_EQ(null->Entries("event:/Player/Heartbeat", engine::audio::AudioAction::Play).size(), 1u) << "never doubled";
    progress->SetCurrentHealth(12);
    Step(30);  // past its short fade-out
    EXPECT_FALSE(playing());
    progress->SetCurrentHealth(1);
    options->SetHeartbeat(0);
    Step(5);
    EXPECT_FALSE(playing());
    options->SetHeartbeat(1);
    Step(2);
    EXPECT_TRUE(playing());
}

TEST_F(ProgressTest, TimeBufferCountsTenFramesAfterTimeReturns) {
    Step();
    EXPECT_FALSE(progress->GetTimeBuffering());
    engine::Time::SetTimeScale(0.5f);  // slowed (a stop to 0 would be undone by the game manager)
    Step(2);
    EXPECT_TRUE(progress->GetTimeBuffering());
    engine::Time::SetTimeScale(1);
    // This frame already uses up one of the ten, which is why the loop counts 9.
    Step(1);  // the scale applies from this frame; the counter starts dropping
    int frames = 0;
    while (progress->GetTimeBuffering() && frames < 50) {
        Step();
        ++frames;
    }
    EXPECT_EQ(frames, 9);
}

// Each unit adds about 9.09 and the result is rounded up: 1 unit gives 10, 2 give 19, 9 give 82
// and all 11 give 100.
TEST_F(ProgressTest, PercentageOfTheDemoWorld) {
    // 2 hats, 2 heart containers, 5 documents and 2 endings: units of 100/11.
    EXPECT_EQ(progress->GetPercentage(), 0);
    progress->InventoryAddItem(Item("heart_a"));
    EXPECT_EQ(progress->GetPercentage(), 10);
    progress->InventoryAddItem(Item("hat_party"));  // not obtainable: no share
    EXPECT_EQ(progress->GetPercentage(), 10);
    progress->InventoryAddItem(Item("hat_straw"));
    EXPECT_EQ(progress->GetPercentage(), 19);
    progress->InventoryAddItem(Item("hat_cloud"));
    progress->InventoryAddItem(Item("heart_b"));
    for (const auto* d : engine::Assets::All<DocumentObject>("Database/Documents")) progress->SetDocumentRipped(d);
    EXPECT_EQ(progress->GetPercentage(), 82);
    progress->GameBeat();
    progress->FinalBeat();
    EXPECT_EQ(progress->GetPercentage(), 100);
    EXPECT_TRUE(achievements.Has("GAME_GOD"));
    EXPECT_TRUE(achievements.Has("ALL_HATS"));
}

TEST_F(ProgressTest, IIIForceUnlockWantsAllHatsAndOneDocumentLeft) {
    progress->InventoryAddItem(Item("hat_straw"));
    progress->InventoryAddItem(Item("hat_cloud"));
    const auto docs = engine::Assets::All<DocumentObject>("Database/Documents");
    // Stops two short of the end. Adding 2 to i, instead of subtracting 2 from the unsigned size,
    // avoids a wrap to a huge number when fewer than two documents exist.
    for (size_t i = 0; i + 2 < docs.size(); ++i) progress->SetDocumentRipped(docs[i]);
    EXPECT_FALSE(progress->GetPercentageIIIForceUnlock());  // two left
    // With five documents, four are ripped now and the condition holds; once the last is ripped it
    // no longer does, so it wants exactly one left.
    progress->SetDocumentRipped(docs[docs.size() - 2]);
    EXPECT_TRUE(progress->GetPercentageIIIForceUnlock());
    progress->SetDocumentRipped(docs.back());
    EXPECT_FALSE(progress->GetPercentageIIIForceUnlock());
}

// Nothing has been collected here: with true the check reports achievements whatever the progress,
// even the one for hat_party, which is not obtainable.
TEST_F(ProgressTest, ForcedAchievementCheckUnlocksEverything) {
    progress->CheckAchievements(true);
    for (const char* a : {"GAME_BEAT", "GAME_GOD", "GAME_TRAIN", "ALL_DOCUMENTS", "FIRST_HAT", "ALL_HATS", "ALL_HEARTS",
                          "DOCUMENT_DOC_OPENING", "ITEM_KEY_DAILY", "ITEM_HAT_PARTY"})
        EXPECT_TRUE(achievements.Has(a)) << a;
}

// The percentage for worlds of other sizes, built from generated assets:
// whole-number arithmetic, where single-precision sums gave 101 for a full
// game (for example 1 hat, 1 heart container, 7 documents).
class PercentageTable : public PlayerFixture {
protected:
    // The base SetUp reads both flags, so they are set before it is called.
    void SetUp() override {
        loadGameAssets = false;
        createProgress = false;
        PlayerFixture::SetUp();
    }
    // A world of `hats` obtainable hats and `documents` documents.
    void BuildWorld(int hats, int heartsMax, int docs) {
        engine::Assets::Clear();
        for (int i = 0; i < hats; ++i)
            engine::Assets::Add("Database/Items/Hat/hat" + std::to_string(i),
                                {{"type", "HatItemObject"}, {"Index", "hat" + std::to_string(i)}, {"Obtainable", true}});
        for (int i = 0; i < docs; ++i)
            engine::Assets::Add("Database/Documents/doc" + std::to_string(i),
                                {{"type", "DocumentObject"}, {"Index", "doc" + std::to_string(i)}});
        if (progress) engine::GameObject::Destroy(progress->gameObject());
        // Destruction takes effect at the end of a frame, so one must pass before the new manager
        // is created; otherwise two would exist together.
        Step();
        store->Wipe();
        progress = engine::GameObject::Create("PlayerManager")->AddComponent<PlayerManager>();
        progress->heartsMax = heartsMax;
        Step();
    }
    // Collects the first hats, documents and heart containers, and the endings.
    void Collect(int hats, int docs, int hearts, int endings) {
        for (int i = 0; i < hats; ++i) progress->InventoryAddItem(engine::Assets::Get<ItemObject>("hat" + std::to_string(i)));
        for (int i = 0; i < docs; ++i) progress->SetDocumentRipped(engine::Assets::Get<DocumentObject>("doc" + std::to_string(i)));
        // Hearts and endings go straight into the store, so a test can set a count larger than the
        // world offers, such as 50 containers where there is one.
        store->SetData("inventory_hearts", hearts, false);
        if (endings > 0) store->SetData("completed", true, false);
        if (endings > 1) store->SetData("completed_final", true, false);
    }
};

TEST_F(PercentageTable, WholeNumbersRoundedUp) {
    struct Case {
        int hats, heartsMax, docs;       // the world
        int gotHats, gotDocs, gotHearts, endings;
        int percent;
    };
    // The units of a world are its hats, heart containers and documents plus 2 endings. The first
    // row has 12 + 9 + 20 + 2 = 43, and one unit is 2.33 percent, rounded up to 3. The row with 1,
    // 7 and 25 has 35 units; 21 of them are exactly 60 percent and must not be rounded further.
    const Case cases[] = {
        {12, 9, 20, 0, 0, 1, 0, 3},      // one heart container of 43 units
        {12, 9, 20, 12, 20, 9, 2, 100},
        {12, 9, 20, 0, 0, 0, 0, 0},
        {2, 2, 5, 2, 5, 2, 2, 100},      // the demo world
        {1, 1, 7, 1, 7, 1, 2, 100},      // float sums overshoot to 100.000008 here
        {1, 2, 6, 1, 6, 2, 2, 100},
        {0, 0, 9, 0, 9, 0, 2, 100},
        {1, 3, 8, 1, 8, 3, 2, 100},
        {1, 7, 25, 1, 20, 0, 0, 60},     // exactly 60, where a float sum gave 61
        {2, 2, 5, 0, 0, 0, 1, 10},       // one ending: 100/11 rounded up
        {3, 0, 0, 3, 0, 0, 0, 60},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.hats << " hats, " << c.heartsMax << " hearts, " << c.docs << " documents");
        BuildWorld(c.hats, c.heartsMax, c.docs);
        Collect(c.gotHats, c.gotDocs, c.gotHearts, c.endings);
        EXPECT_EQ(progress->GetPercentage(), c.percent);
    }
    // Edited counts beyond the world's size still stop at 100.
    BuildWorld(1, 1, 1);
    Collect(1, 1, 50, 2);
    EXPECT_EQ(progress->GetPercentage(), 100);
    // 100/3 is 33.3 and is rounded up to 34; a total of 0 gives 0 instead of a division by zero.
    EXPECT_EQ(PlayerManager::CeilPercentage(1, 3), 34);
    EXPECT_EQ(PlayerManager::CeilPercentage(7, 0), 0);
}

}  // namespace
}  // namespace player::progress::test
