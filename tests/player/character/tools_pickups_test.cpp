// Thrown tools, world items, pickups with their spawner, and the interaction
// bubble, in a gameplay scene with the real player template.
#include "character_fixture.h"

#include "combat/life/life_base.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/ui/button.h"
#include "player/character/interaction_controller.h"
#include "player/character/item_controller.h"
#include "player/character/pickup_controller.h"
#include "player/character/tool_controller.h"
#include "player/progress/active_item_object.h"
#include "player/progress/key_item_object.h"

namespace player::character::test {
namespace {

using engine::json;
using engine::Vec2;

// Plays scenes built from JSON and checks what thrown tools, pickups and interaction bubbles do to
// health, inventory and saved flags. A test first loads its scene with LoadMain, then lets time
// pass with Step, Input or Press, and last reads the outcome from the player, progress or store.
// Frames run at 60 a second, so the counts stand for times: 30 frames are 0.5 s. Reload tests load
// the same JSON twice, because progress and store outlive the scene while its objects do not;
// those are looked up again by name.
json Dummy(const char* name, const char* tag, float x, float y, int health = 20) {
    return {{"name", name},
            {"tag", tag},
            {"position", {x, y, 0}},
            {"components",
             {{{"type", "Rigidbody2D"}, {"bodyType", "Dynamic"}, {"drag", 10}},
              {{"type", "CircleCollider2D"}, {"radius", 0.4}},
              {{"type", "LifeBase"}, {"health", health}}}}};
}

// Records the hits a breakable thing takes.
struct Crate : engine::Component, core::seams::Destroyable {
    // Together with the registration below, this lets scene JSON name the type "Crate" like a
    // built-in component.
    SPROUT_COMPONENT(Crate)
public:
    // Damage values in the order they arrive; a hit of 0 is recorded too, which the destroyables
    // test relies on.
    std::vector<int> hits;
    // Tools must report themselves as no explosion, so the flag is checked on each hit before the
    // damage is stored.
    bool Hit(bool explosion, int damage) override {
        EXPECT_FALSE(explosion);
        hits.push_back(damage);
        return true;
    }
};
SPROUT_REGISTER_COMPONENT(Crate, engine::Component)

class ToolsTest : public CharacterFixture {
protected:
    // A tool of `properties` thrown with no push at (x, y), carrying `tag`.
    ToolController* Throw(const progress::ToolProperties& properties, const char* tag, float x, float y) {
        // The empty second argument of Setup is the push, so the tool stays where it is put and
        // the distances in a test hold for its whole life. The thrower is the player's object, or
        // null when there is no player. Setup runs before the next frame, so the tool has its
        // properties by the time it can hit.
        engine::GameObject* go = engine::Instantiate(engine::Templates::Get("Tool"), {x, y, 0});
        auto* tool = go->GetComponent<ToolController>();
        tool->Setup(properties, {}, tag, player ? player->gameObject() : nullptr);
        return tool;
    }
    // The result of Find is used unchecked, so the name must belong to an object that is still in
    // the scene.
    combat::life::LifeBase* Life(const char* name) { return Find(name)->GetComponent<combat::life::LifeBase>(); }
};

// Both dummies lie within the tool's radius of 1 around x = 5.1, at distances 0.1 and 0.2, so only
// the tag "Player" can explain why the friend keeps its 20 health.
TEST_F(ToolsTest, HitsEachLivingThingOnceAndNeverItsThrowersSide) {
    ASSERT_NE(LoadMain(json::array({Dummy("Enemy", "Enemy", 5, 0), Dummy("Friend", "Player", 5.3f, 0)})), nullptr);
    progress::ToolProperties props;
    props.Damage = 2;
    props.Knockback = 0;
    props.Lifetime = 3;
    props.Radius = 1;
    ToolController* tool = Throw(props, "Player", 5.1f, 0);
    // Read from the options rather than written as a number, so the expected damage follows the
    // modifier in force.
    const int modifier = options->GetDamageModifier();
    EXPECT_EQ(tool->GetDamage(), 2 * modifier);
    Step(100);  // far past the 0.5 s stun: a second hit would be taken now
    EXPECT_EQ(Life("Enemy")->GetCurrentHealth(), 20 - 2 * modifier);
    EXPECT_EQ(Life("Friend")->GetCurrentHealth(), 20);
    // Together 200 frames, about 3.3 s, which goes past the 3 s lifetime.
    Step(100);  // and still once, until the tool's lifetime ends
    EXPECT_EQ(Life("Enemy")->GetCurrentHealth(), 20 - 2 * modifier);
}

// With damage 3 and multiplier 1.5 the product is 4.5, rounded up to 5. The player at 5.2 falls
// from 12 to 7, while the dummy that shares the tool's tag stays at 20.
TEST_F(ToolsTest, EnemyToolsRoundUpTheirMultiplierAndSpareEnemies) {
    ASSERT_NE(LoadMain(json::array({Dummy("Other", "Enemy", 5, 0)})), nullptr);
    progress::ToolProperties props;
    props.Damage = 3;
    props.Radius = 1;
    props.Lifetime = 3;
    player->transform().SetPosition({5.2f, 0, 0});
    ToolController* tool = Throw(props, "Enemy", 5.1f, 0);
    // Set before the first frame, so the first contact already uses the raised damage.
    tool->SetEliteValues(1.5f, engine::Color::White(), 2, false);
    EXPECT_EQ(tool->GetDamage(), 5);  // ceiling(4.5)
    Step(5);
    EXPECT_EQ(Life("Other")->GetCurrentHealth(), 20);
    EXPECT_EQ(player->GetCurrentHealth(), 12 - 5);
    // The player's health and the stored health must fall together; a later scene reads the stored
    // one.
    EXPECT_EQ(progress->GetCurrentHealth(), 12 - 5);
}

// A multiplier of 1 leaves the damage as it is, and the last argument turns poison on. The poison
// needs a hit that lands, so the damage is 1 and the player stands within the radius.
TEST_F(ToolsTest, PoisonousToolPoisonsThePlayerOnAnAcceptedHit) {
    ASSERT_NE(LoadMain(), nullptr);
    progress::ToolProperties props;
    props.Damage = 1;
    props.Radius = 1;
    player->transform().SetPosition({3, 0, 0});
    ToolController* tool = Throw(props, "Enemy", 3.1f, 0);
    tool->SetEliteValues(1, engine::Color::White(), 1, true);
    Step(3);
    EXPECT_TRUE(player->GetPoisoned());
}

// The crate gets one tool of each side, with the damage option changed first. The record must read
// exactly 0, 2: a hit of no damage is still delivered, neither tag is spared, and the option does
// not alter the 2.
TEST_F(ToolsTest, DestroyablesTakeTheUnscaledDamageWhateverTheTags) {
    ASSERT_NE(LoadMain(json::array({{{"name", "Crate"}, {"position", {5, 0, 0}},
                                     {"components", {{{"type", "BoxCollider2D"}}, {{"type", "Crate"}}}}}})),
              nullptr);
    options->SetDamage(3);
    progress::ToolProperties zero;
    zero.Radius = 1;
    zero.Lifetime = 0.1f;
    Throw(zero, "Player", 5, 0);
    // Ten frames outlast the 0.1 s lifetime (6 frames), so the first tool is gone before the
    // second is thrown and cannot add to the record.
    Step(10);
    progress::ToolProperties two = zero;
    two.Damage = 2;
    Throw(two, "Enemy", 5, 0);
    Step(10);
    EXPECT_EQ(Find("Crate")->GetComponent<Crate>()->hits, (std::vector<int>{0, 2}));
}

TEST_F(ToolsTest, LifetimeEndsTheToolAndThrowerMayThrowAgain) {
    ASSERT_NE(LoadMain(), nullptr);
    // Picked up directly, without a world item; as the first active item it is equipped, so X
    // throws it.
    player->PickupItem(Asset<progress::ActiveItemObject>("active_pie"), false);  // lifetime 0.5 s
    Press("X");
    ASSERT_TRUE(player->UsingTool());
    // 28 frames are about 0.47 s, just short of the pie's 0.5 s; the 5 after them carry the count
    // past 30.
    Step(28);
    EXPECT_TRUE(player->UsingTool());
    Step(5);
    EXPECT_FALSE(player->UsingTool());
}

TEST_F(ToolsTest, BeingHurtOrPickingUpRemovesTheToolInFlight) {
    ASSERT_NE(LoadMain(), nullptr);
    player->PickupItem(Asset<progress::ActiveItemObject>("active_sword"), false);
    Press("X");
    ASSERT_TRUE(player->UsingTool());
    // This second pickup comes while the sword's tool is still out, and ends its use. One frame is
    // given for the removal before the check.
    player->PickupItem(Asset<progress::KeyItemObject>("key_gloves"), false);
    Step();
    EXPECT_FALSE(player->UsingTool());
}

class PickupsTest : public CharacterFixture {};

// The id becomes part of the saved flag: "k1" gives "pickup_k1_taken". Two spawners with one id
// would therefore share their taken state. The spawner lies at height 0, so a player walking right
// from the origin meets it.
json Spawner(const char* id, const char* prefab, float x) {
    return {{"template", "PickupSpawner"},
            {"name", std::string("Spawner_") + id},
            {"position", {x, 0, 0}},
            {"components", {{{"type", "PickupSpawnerController"}, {"identifier", id}, {"pickupPrefab", prefab}}}}};
}

TEST_F(PickupsTest, KeyPickupIsTakenOnceAndRememberedAfterReload) {
    ASSERT_NE(LoadMain(json::array({Spawner("k1", "PickupKey", 3)})), nullptr);
    EXPECT_NE(Find("Spawner_k1"), nullptr);
    EXPECT_EQ(progress->GetInventoryKeys(), 0);
    Input({"key down RightArrow"}, 60);
    Input({"key up RightArrow"}, 30);
    EXPECT_EQ(progress->GetInventoryKeys(), 1);
    EXPECT_EQ(Find("Spawner_k1"), nullptr) << "the spawner goes with its pickup";
    EXPECT_TRUE(store->GetData(std::string_view("pickup_k1_taken"), false, false));
    UnloadMain();
    // The same spawner is loaded again, and must remove itself on the strength of the saved flag.
    // Walking the same way once more shows that no key is left behind: the count stays at 1.
    ASSERT_NE(LoadMain(json::array({Spawner("k1", "PickupKey", 3)})), nullptr);
    Step();
    EXPECT_EQ(Find("Spawner_k1"), nullptr);
    Input({"key down RightArrow"}, 60);
    EXPECT_EQ(progress->GetInventoryKeys(), 1);
}

TEST_F(PickupsTest, HeartPickupStaysAtFullHealthAndHealsWhenHurt) {
    ASSERT_NE(LoadMain(json::array({{{"template", "PickupHeart"}, {"name", "Heart"}, {"position", {0.2, 0, 0}}}})),
              nullptr);
    // A loose heart removes itself when the stored health is full already.
    EXPECT_EQ(Find("Heart"), nullptr);
    UnloadMain();
    // Changed between the two scenes, because a loose heart compares the stored health as it
    // loads; at 5 it stays in the scene.
    progress->SetCurrentHealth(5);
    ASSERT_NE(LoadMain(json::array({{{"template", "PickupHeart"}, {"name", "Heart"}, {"position", {2, 0, 0}}}})),
              nullptr);
    ASSERT_NE(Find("Heart"), nullptr);
    // Touched at full health it stays where it lies.
    player->Heal(99);
    // The walk ends on top of the heart, so the contact already exists when the damage comes. The
    // heart must then be taken without the player stepping off and on again.
    Input({"key down RightArrow"}, 25);
    Input({"key up RightArrow"}, 10);
    EXPECT_NEAR(player->transform().Position().x, 2, 0.3f);
    EXPECT_NE(Find("Heart"), nullptr);
    ASSERT_TRUE(player->TakeDamage("Enemy", 7, {}, false, true));
    Step(5);
    // 12 at full health, less 7 damage, is 5; the heart adds 4.
    EXPECT_EQ(player->GetCurrentHealth(), 9);
    EXPECT_EQ(Find("Heart"), nullptr);
}

// The player never walks to x = 3. The heart removes itself because health is full, and the
// spawner counts that as taken, with the same flag a real pickup sets.
TEST_F(PickupsTest, HeartUnderASpawnerAtFullHealthIsRememberedAsTaken) {
    ASSERT_NE(LoadMain(json::array({Spawner("h1", "PickupHeart", 3)})), nullptr);
    Step(2);
    EXPECT_EQ(Find("Spawner_h1"), nullptr);
    EXPECT_TRUE(store->GetData(std::string_view("pickup_h1_taken"), false, false));
}

TEST_F(PickupsTest, WorldItemIsPickedUpAndAUniqueOneNeverComesBack) {
    // The component entry adds its itemObject to the ItemController of the "Item" template, so one
    // template serves for different items.
    const json item = {{"template", "Item"},
                       {"name", "Shovel"},
                       {"position", {2, 0, 0}},
                       {"components", {{{"type", "ItemController"}, {"itemObject", "active_shovel"}}}}};
    ASSERT_NE(LoadMain(json::array({item})), nullptr);
    ASSERT_NE(Find("Shovel"), nullptr);
    Input({"key down RightArrow"}, 40);
    const auto* shovel = Asset<progress::ActiveItemObject>("active_shovel");
    EXPECT_TRUE(progress->InventoryContainsItem(shovel));
    EXPECT_EQ(player->GetActiveItemObject(), shovel) << "the first active item is equipped";
    EXPECT_EQ(Find("Shovel"), nullptr);
    UnloadMain();
    ASSERT_NE(LoadMain(json::array({item})), nullptr);
    // No frame is stepped after the load: an item already owned must be gone as soon as the scene
    // is there.
    EXPECT_EQ(Find("Shovel"), nullptr);
}

// The key at 0.1 overlaps the player at the origin, so contact exists throughout and only the
// knock-out holds the pickup back. Once it ends, the key is taken without a new contact.
TEST_F(PickupsTest, NothingIsPickedUpWhileThePlayerCannotMove) {
    ASSERT_NE(LoadMain(json::array({Spawner("k2", "PickupKey", 0.1f)})), nullptr);
    // Arrives knocked out on top of the key.
    player->KnockOut();
    Step(20);
    EXPECT_EQ(progress->GetInventoryKeys(), 0);
    player->UnKnockOut();
    Step(5);
    EXPECT_EQ(progress->GetInventoryKeys(), 1);
}

class InteractionTest : public CharacterFixture {
protected:
    static json Bubble(const char* name, float x) {
        return {{"template", "Interaction"}, {"name", name}, {"position", {x, 0, 0}}};
    }
    InteractionController* BubbleAt(const char* name) { return Find(name)->GetComponent<InteractionController>(); }
};

// Bubble A at distance 1 opens, the one at distance 6 does not. Being interactable comes first and
// ready follows after the grow-in; a press counts only from ready on, but trips are held off from
// the moment the bubble is open.
TEST_F(InteractionTest, OpensNearThePlayerAndInteractsOnlyOnceReady) {
    ASSERT_NE(LoadMain(json::array({Bubble("A", 1), Bubble("Far", 6)})), nullptr);
    InteractionController* a = BubbleAt("A");
    int interactions = 0;
    a->OnInteract.AddListener([&] { ++interactions; });
    Step();
    EXPECT_EQ(InteractionController::Instance(), a);
    EXPECT_TRUE(a->interactable);
    EXPECT_FALSE(BubbleAt("Far")->interactable);
    // During the grow-in a press does nothing, and the player does not trip either.
    Press("Z");
    EXPECT_EQ(interactions, 0);
    EXPECT_FALSE(player->GetTripping());
    Step(20);
    ASSERT_TRUE(a->ready);
    Press("Z");
    EXPECT_EQ(interactions, 1);
    EXPECT_FALSE(player->GetTripping());
}

TEST_F(InteractionTest, FirstOpenedKeepsTheBubbleUntilItCloses) {
    ASSERT_NE(LoadMain(json::array({Bubble("A", 1), Bubble("B", -1)})), nullptr);
    Step(2);
    // Both bubbles are equally far from the player, so the test does not assume which opens first
    // and asks Instance instead.
    InteractionController* first = InteractionController::Instance();
    ASSERT_NE(first, nullptr);
    InteractionController* other = first == BubbleAt("A") ? BubbleAt("B") : BubbleAt("A");
    EXPECT_FALSE(other->interactable);
    // Walk away from the first one, past the other.
    first->transform().SetPosition({20, 0, 0});
    // With the first out of reach, the place is free and the other bubble takes it, although the
    // player has not moved.
    Step(2);
    EXPECT_EQ(InteractionController::Instance(), other);
    EXPECT_TRUE(other->interactable);
}

TEST_F(InteractionTest, TouchButtonInteractsByTheSameRuleAndDisablingCloses) {
    const json button = {{"name", "Btn"}, {"components", {{{"type", "Button"}}}}};
    ASSERT_NE(LoadMain(json::array({Bubble("A", 1), button})), nullptr);
    InteractionController* a = BubbleAt("A");
    int opens = 0, closes = 0, interactions = 0;
    a->OnOpen.AddListener([&] { ++opens; });
    a->OnClose.AddListener([&] { ++closes; });
    a->OnInteract.AddListener([&] { ++interactions; });
    Step(20);
    EXPECT_EQ(opens, 1) << "opened once, however long the player stays";
    // Disabled: closed at once, and no longer the open one.
    a->button = Find("Btn")->GetComponent<engine::ui::Button>();
    a->gameObject()->SetActive(false);
    EXPECT_FALSE(a->interactable);
    EXPECT_EQ(InteractionController::Instance(), nullptr);
    EXPECT_EQ(closes, 1);
    // Closing reset the bubble, so it has to open and grow in again: opens goes to 2 and ready
    // needs another 20 frames.
    a->gameObject()->SetActive(true);  // listens to the button from now on
    Step(20);
    ASSERT_TRUE(a->ready);
    EXPECT_EQ(opens, 2);
    a->button->Press();
    EXPECT_EQ(interactions, 1);
    // The damage stuns the player, and the button obeys the same condition as the key, so the
    // count stays at 1.
    ASSERT_TRUE(player->TakeDamage("Enemy", 1, {}, true, true));
    a->button->Press();
    EXPECT_EQ(interactions, 1) << "a stunned player cannot interact";
}

// Z both interacts and trips. The grace keeps a press meant for a bubble that has just closed from
// tripping the player; two frames later the same key trips again.
TEST_F(InteractionTest, InteractRightAfterLeavingABubbleDoesNotTrip) {
    ASSERT_NE(LoadMain(json::array({Bubble("A", 1)})), nullptr);
    Step(20);
    ASSERT_TRUE(BubbleAt("A")->interactable);
    Find("A")->transform().SetPosition({20, 0, 0});
    Step();  // the bubble closes during this frame; the player saw it open
    Press("Z");
    EXPECT_FALSE(player->GetTripping()) << "two frames of grace";
    Step(2);
    Press("Z");
    EXPECT_TRUE(player->GetTripping());
}

}  // namespace
}  // namespace player::character::test
