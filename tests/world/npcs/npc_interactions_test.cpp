// Each interaction kind: what it says on the first talk and on later ones,
// and the save keys it leaves; a gift is not lost behind another popup.
#include "npc_fixture.h"

#include "combat/life/enemy_base.h"
#include "core/seams/ui_hud.h"
#include "engine/render/sprite_renderer.h"
#include "player/character/interaction_controller.h"
#include "player/progress/active_item_object.h"
#include "world/npcs/guide_npc_interaction.h"
#include "world/npcs/npc_item_controller.h"
#include "world/npcs/npc_missile_controller.h"
#include "world/npcs/npc_missile_trigger_controller.h"

namespace world::npcs::test {
namespace {

// A dialogue with nothing but its index is enough here, because Showing() and Talk() compare only
// the Index.
json D(const char* index) { return {{"Index", index}}; }

// Talks twice to show that this kind never moves on to another line, then once more behind a
// blocker. With an identifier the key is built from the NPC's index and that identifier: "elder"
// and "hello" give npc_elder_hello_interacted.
TEST_F(NPCFixture, BasicSaysItsLineEveryTimeAndRemembersOnlyWithAnIdentifier) {
    struct Case {
        const char* identifier;
        const char* key;  // "" = no key may be written
    };
    // The second case has an empty identifier and an empty key, and the checks below branch on the
    // key's first character.
    for (const Case& c : {Case{"hello", "npc_elder_hello_interacted"}, Case{"", ""}}) {
        SCOPED_TRACE(c.identifier);
        ASSERT_NE(LoadWith({Npc("Elder", "elder", {{"type", "BasicNPCInteraction"}, {"dialogue", D("hi")}, {"identifier", c.identifier}})}),
                  nullptr);
        // With no identifier there is no key name to look up, so the number of stored flags is
        // compared instead. That catches a write under any new name.
        const size_t before = store->Bools().size();
        EXPECT_EQ(Talk("Elder"), "hi");
        Read();
        EXPECT_EQ(Talk("Elder"), "hi");
        Read();
        if (*c.key) EXPECT_TRUE(Flag(c.key));
        else EXPECT_EQ(store->Bools().size(), before);
        // Behind another popup nothing shows, and the key is written all the same.
        if (*c.key) store->SetData(c.key, false, false);
        // The flag was just set back to false, so finding it true below can only come from the
        // talk that showed nothing.
        Block();
        EXPECT_EQ(Talk("Elder"), "");
        if (*c.key) EXPECT_TRUE(Flag(c.key));
        Unblock();
        // Each case loads its own "Main", so the scene has to go before the next round.
        UnloadMain();
    }
}

// Follows the two moments of a gift. The given_ key is written as soon as the dialogue opens,
// while the item reaches the inventory only when that dialogue closes. Later talks go by the key,
// also after the scene is loaded again.
TEST_F(NPCFixture, GiveHandsItsGiftOnceThenSaysAfter) {
    const json give = {{"type", "GiveNPCInteraction"},
                       {"giveName", "baker_cherry"},
                       {"giveDialogue", {{"Index", "gift"}, {"RewardItemObject", "key_cherry"}}},
                       {"afterDialogue", D("after")}};
    // The asset pointer stays usable over the scene change, since the item belongs to the assets
    // and not to the scene.
    const auto* cherry = Asset<player::progress::ItemObject>("key_cherry");
    ASSERT_NE(LoadWith({Npc("Baker", "baker", give)}), nullptr);
    EXPECT_EQ(Talk("Baker"), "gift");
    EXPECT_TRUE(Flag("given_baker_cherry"));
    EXPECT_FALSE(progress->InventoryContainsItem(cherry)) << "the gift comes when the dialogue closes";
    // Read() ends with a step after the popup has gone, which leaves a frame for the reward to be
    // handed out.
    Read();
    EXPECT_TRUE(progress->InventoryContainsItem(cherry));
    EXPECT_EQ(Talk("Baker"), "after");
    Read();
    // The key lasts beyond the scene.
    UnloadMain();
    ASSERT_NE(LoadWith({Npc("Baker", "baker", give)}), nullptr);
    EXPECT_EQ(Talk("Baker"), "after");
}

// The opposite of the basic interaction, which records its key even when nothing shows. Here the
// key stands for a gift handed over, so writing it behind a blocker would make the next talk say
// "after" and the cherry would be lost.
TEST_F(NPCFixture, GiveBehindAnotherPopupRecordsNothingSoTheNextTalkGivesTheGift) {
    ASSERT_NE(LoadWith({Npc("Baker", "baker",
                            {{"type", "GiveNPCInteraction"},
                             {"giveName", "baker_cherry"},
                             {"giveDialogue", {{"Index", "gift"}, {"RewardItemObject", "key_cherry"}}},
                             {"afterDialogue", D("after")}})}),
              nullptr);
    Block();
    EXPECT_EQ(Talk("Baker"), "");
    EXPECT_FALSE(Flag("given_baker_cherry"));
    Unblock();
    // Same NPC and same scene as the blocked talk: the failed attempt must leave no trace in the
    // component either.
    EXPECT_EQ(Talk("Baker"), "gift");
    EXPECT_TRUE(Flag("given_baker_cherry"));
    Read();
    EXPECT_TRUE(progress->InventoryContainsItem(Asset<player::progress::ItemObject>("key_cherry")));
}

// Two things decide the line. Whether the greeting was said lasts for one scene, while the step is
// worked out from the items the player has, so it carries over to the next scene. The steps are
// tried in list order: shovel first, then watering.
TEST_F(NPCFixture, GuideGreetsOncePerSceneThenAdvisesOnTheFirstOpenStep) {
    const json guide = {{"type", "GuideNPCInteraction"},
                        {"steps", {{{"ItemObject", "active_shovel"}, {"Dialogue", D("shovel")}},
                                   {{"ItemObject", "active_watering"}, {"Dialogue", D("watering")}}}},
                        {"greetingDialogue", D("greeting")},
                        {"afterDialogue", D("after")}};
    const auto* shovel = Asset<player::progress::ItemObject>("active_shovel");
    const auto* watering = Asset<player::progress::ItemObject>("active_watering");
    // Getting an item has two halves, the inventory entry and the item's own Pickup(). Both are
    // done so that the step counts as finished whichever of them is asked.
    auto take = [&](const player::progress::ItemObject* item) {
        progress->InventoryAddItem(item);
        item->Pickup();
    };
    ASSERT_NE(LoadWith({Npc("Sage", "sage", guide)}), nullptr);
    auto* sage = Find("Sage")->GetComponent<GuideNPCInteraction>();
    EXPECT_TRUE(sage->HasAdvice());
    EXPECT_EQ(Talk("Sage"), "greeting");
    Read();
    EXPECT_EQ(Talk("Sage"), "shovel");
    Read();
    // Hearing the advice does not finish the step. The same line comes back until the shovel is
    // taken.
    EXPECT_EQ(Talk("Sage"), "shovel");
    Read();
    take(shovel);
    // The next step applies at the very next talk, with no reload and no second greeting.
    EXPECT_EQ(Talk("Sage"), "watering");
    Read();
    // A new scene greets again before the advice.
    UnloadMain();
    ASSERT_NE(LoadWith({Npc("Sage", "sage", guide)}), nullptr);
    EXPECT_EQ(Talk("Sage"), "greeting");
    Read();
    // The shovel taken in the earlier scene still counts, so the advice resumes at the second
    // step.
    EXPECT_EQ(Talk("Sage"), "watering");
    Read();
    // With nothing left to find there is no greeting at all.
    take(watering);
    UnloadMain();
    ASSERT_NE(LoadWith({Npc("Sage", "sage", guide)}), nullptr);
    // HasAdvice() is false once every listed item is owned, and the first talk then goes straight
    // to "after".
    EXPECT_FALSE(Find("Sage")->GetComponent<GuideNPCInteraction>()->HasAdvice());
    EXPECT_EQ(Talk("Sage"), "after");
    Read();
    EXPECT_EQ(Talk("Sage"), "after");
}

// Which line is said depends on the saved flag errand_done. Each of the two lines leaves a key of
// its own, made from the NPC's index: npc_kid_before_interacted and npc_kid_after_interacted.
TEST_F(NPCFixture, IdentifierSaysBeforeOrAfterItsConditionAndRecordsWhich) {
    ASSERT_NE(LoadWith({Npc("Kid", "kid",
                            {{"type", "IdentifierNPCInteraction"},
                             {"Identifier", "errand_done"},
                             {"beforeDialogue", D("before")},
                             {"afterDialogue", D("after")}})}),
              nullptr);
    EXPECT_EQ(Talk("Kid"), "before");
    Read();
    EXPECT_TRUE(Flag("npc_kid_before_interacted"));
    EXPECT_FALSE(Flag("npc_kid_after_interacted"));
    // The condition changes while the scene is running, so the interaction has to read the store
    // at each talk and not just once on loading.
    store->SetData("errand_done", true, false);
    EXPECT_EQ(Talk("Kid"), "after");
    Read();
    EXPECT_EQ(Talk("Kid"), "after");
    Read();
    EXPECT_TRUE(Flag("npc_kid_after_interacted"));
}

// Runs every mix of the all/any setting and the number of rocks gone. With two listed and one
// destroyed the settings part ways: "all" still says "stands", "any" already says "gone".
TEST_F(NPCFixture, ObjectWatchesItsObjects) {
    struct Case {
        bool allObjects;
        int watched;     // how many of RockA, RockB are listed
        int destroyed;   // how many of the listed ones are gone
        const char* says;
    };
    // The empty list follows plain logic: "all of none are gone" is true, "any of none is gone" is
    // false. So the first case says "gone" and the second "stands" though nothing was destroyed.
    const Case cases[] = {
        {true, 0, 0, "gone"},   {false, 0, 0, "stands"},                           // an empty list
        {true, 2, 0, "stands"}, {true, 2, 1, "stands"}, {true, 2, 2, "gone"},      // all must go
        {false, 2, 0, "stands"}, {false, 2, 1, "gone"}, {false, 2, 2, "gone"},     // any gone is enough
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "all " << c.allObjects << ", watched " << c.watched << ", destroyed " << c.destroyed);
        json objects = json::array();
        const char* rocks[] = {"RockA", "RockB"};
        // Both rocks are always in the scene, but only the first c.watched names are listed.
        for (int i = 0; i < c.watched; ++i) objects.push_back(rocks[i]);
        ASSERT_NE(LoadWith({{{"name", "RockA"}}, {{"name", "RockB"}},
                            Npc("Guard", "guard",
                                {{"type", "ObjectNPCInteraction"},
                                 {"allObjects", c.allObjects},
                                 {"objects", objects},
                                 {"normalDialogue", D("stands")},
                                 {"destroyedDialogue", D("gone")}})}),
                  nullptr);
        // The rocks exist when the scene loads and vanish only afterwards, so this covers objects
        // lost during play and not names that were never found. The step lets the destruction go
        // through before the talk.
        for (int i = 0; i < c.destroyed; ++i) engine::GameObject::Destroy(Find(rocks[i]));
        Step();
        EXPECT_EQ(Talk("Guard"), c.says);
        Read();
        UnloadMain();
    }
}

// Unlike the gift, the goodbye is not saved: after the scene is loaded again the same NPC says
// "bye" once more.
TEST_F(NPCFixture, ReadyIRSSaysGoodbyeOncePerSceneThenHurries) {
    const json ready = {{"type", "ReadyIRSNPCInteraction"}, {"goodbyeDialogue", D("bye")}, {"hurryDialogue", D("hurry")}};
    ASSERT_NE(LoadWith({Npc("Member", "irs", ready)}), nullptr);
    EXPECT_EQ(Talk("Member"), "bye");
    Read();
    EXPECT_EQ(Talk("Member"), "hurry");
    Read();
    EXPECT_EQ(Talk("Member"), "hurry");
    Read();
    UnloadMain();
    ASSERT_NE(LoadWith({Npc("Member", "irs", ready)}), nullptr);
    EXPECT_EQ(Talk("Member"), "bye");
}

// Walks through the whole sequence in order: waking, calling on god_start, the answer on
// god_ready, and release once the listed members are gone. The steps build on each other, so the
// order of the checks matters.
TEST_F(NPCFixture, TrappedIRSWakesCallsTheBossAndGoesOnceTheOthersAreFree) {
    int godStarts = 0;
    // The counter stands in for whatever answers the call, which shows how often the channel is
    // raised without needing a boss in the scene.
    game->GetChannelEvent("god_start").Add([&] { ++godStarts; });
    ASSERT_NE(LoadWith({{{"name", "Other"}},
                        {{"name", "Plant"}},
                        Npc("Trapped", "irs",
                            {{"type", "TrappedIRSNPCInteraction"},
                             {"teleportPosition", {7, 3, 0}},
                             {"wakeUpDialogue", D("wake")},
                             {"afterOnionDialogue", D("onion")},
                             {"findTheRestDialogue", D("rest")},
                             {"goodbyeDialogue", D("bye")},
                             {"hurryDialogue", D("hurry")},
                             {"plantGameObject", "Plant"},
                             {"otherIRSMembers", {"Other"}}})}),
              nullptr);
    // No Talk() here. The dialogue has to open by itself, so the test only looks at what is
    // showing.
    Step();
    EXPECT_EQ(Showing(), "wake") << "it wakes up talking on its first frame";
    EXPECT_FALSE(Find("Plant")->activeSelf());
    EXPECT_EQ(godStarts, 0) << "no call while its popup shows";
    Read();
    Step(3);
    // At least 3 and not exactly 3, because Read() ends with a step of its own in which no popup
    // is up and the call may already go out.
    EXPECT_GE(godStarts, 3) << "the boss is called every frame without a popup";
    EXPECT_EQ(Talk("Trapped"), "rest");
    Read();
    // This channel is the reply to god_start. The onion dialogue again opens unasked on the next
    // frame.
    game->CallChannel("god_ready");
    Step();
    EXPECT_EQ(Showing(), "onion");
    Read();
    // "Other" is the only listed member, so its loss frees them all. The NPC then moves to its
    // teleportPosition and the plant, hidden since waking, comes back.
    engine::GameObject::Destroy(Find("Other"));
    Step(2);
    EXPECT_EQ(Find("Trapped")->transform().Position(), (engine::Vec3{7, 3, 0}));
    EXPECT_TRUE(Find("Plant")->activeSelf());
    EXPECT_EQ(Talk("Trapped"), "bye");
    Read();
    // From here it behaves like the ready member above: one goodbye, then hurry.
    EXPECT_EQ(Talk("Trapped"), "hurry");
}

// One traveller can have an object at several stops, and the saved index says how far it has come.
// A stop behind that index removes itself; one at or past it stays and saves its own index.
TEST_F(NPCFixture, TravellerKeepsOnlyItsLatestStop) {
    // Stops 0, 1, 2 of one traveller, each loaded with stop 1 already visited.
    for (int stop = 0; stop < 3; ++stop) {
        SCOPED_TRACE(stop);
        // Written anew for each round, since loading a later stop raises the value.
        store->SetData("traveller_wanderer_index", std::int32_t{1}, false);
        ASSERT_NE(LoadWith({Npc("Wanderer", "wanderer", {{"type", "BasicNPCInteraction"}}, 4,
                                {{"traveler", true}, {"travelerIndex", stop}})}),
                  nullptr);
        Step(2);
        EXPECT_EQ(Find("Wanderer") != nullptr, stop >= 1);
        // With 1 saved, stop 0 is gone and leaves 1, stop 1 stays and leaves 1, stop 2 stays and
        // raises it to 2. The saved index never goes down, hence the maximum.
        EXPECT_EQ(store->GetData("traveller_wanderer_index", std::int32_t{0}, false), std::max(stop, 1));
        UnloadMain();
    }
}

// The one dialogue test here that goes through the marker and a key press; the others call
// Interact() directly.
TEST_F(NPCFixture, TalkingThroughTheMarkerFacesThePlayerAndOpensTheDialogue) {
    ASSERT_NE(LoadWith({Npc("Elder", "elder", {{"type", "BasicNPCInteraction"}, {"dialogue", D("hi")}}, 1)}), nullptr);
    NPCController* elder = Character("Elder");
    ASSERT_NE(elder->interactionController.Get(), nullptr);
    Step(20);  // the marker opens beside the player
    EXPECT_TRUE(elder->spriteRenderer->flipX) << "the player stands to its left";
    Press("Z");
    EXPECT_EQ(Showing(), "hi");
    // The scene gives only the name "Elder" and the index "elder", so the full name has to be
    // looked up.
    EXPECT_EQ(Dialogue()->GetCharacterName(), "Elder Moss");
    // No second popup of its own while the first is up.
    EXPECT_FALSE(elder->CreateDialoguePopup(ui::dialogue::Dialogue{"again"}));
    // Once it is put away (kept for the next time) the NPC follows the player again.
    Read();
    player->transform().SetPosition({2, 0, 0});
    Step(20);
    // Makes sure the player is still to the right of the NPC at x = 1 after 20 frames. Otherwise
    // the flip check below would prove nothing.
    ASSERT_GT(player->transform().Position().x, 1.0f);
    EXPECT_TRUE(elder->interactionController->CanInteract());
    EXPECT_FALSE(elder->spriteRenderer->flipX) << "the player now stands to its right";
}

// Built by hand, because Npc() always adds an interaction. The marker prefab is set, so its
// absence comes from the missing interaction, and Interact() must cope with having none.
TEST_F(NPCFixture, AnNPCWithoutInteractionGetsNoMarker) {
    ASSERT_NE(LoadWith({{{"name", "Mute"}, {"components", {{{"type", "NPCController"}, {"interactionPrefab", "Interaction"}}}}}}),
              nullptr);
    EXPECT_EQ(Character("Mute")->interactionController.Get(), nullptr);
    Character("Mute")->Interact();
    EXPECT_EQ(game->GetCurrentPopup(), nullptr);
}

TEST_F(NPCFixture, HeldItemShowsUntilTheOneOfAKindItemIsOwned) {
    const auto* shovel = Asset<player::progress::ActiveItemObject>("active_shovel");
    ASSERT_NE(LoadWith({{{"name", "Held"},
                         {"components", {{{"type", "SpriteRenderer"}}, {{"type", "NPCItemController"}, {"activeItemObject", "active_shovel"}}}}}}),
              nullptr);
    auto* held = Find("Held")->GetComponent<NPCItemController>();
    auto* sprite = Find("Held")->GetComponent<engine::render::SpriteRenderer>();
    // Checked before any step: the sprite is already set when loading returns.
    EXPECT_EQ(sprite->sprite, shovel->Sprite);
    Step(3);
    EXPECT_EQ(held->GetActiveItemObject(), shovel);
    // Only Pickup() is called, without InventoryAddItem(), so the controller has to go by what
    // Pickup() records. It notices during play, one frame later.
    shovel->Pickup();
    Step();
    EXPECT_EQ(held->GetActiveItemObject(), nullptr);
    EXPECT_EQ(sprite->sprite, nullptr);
}

// A plain TEST, since Heading() works from the vector alone and needs no scene.
TEST(NPCMissile, HeadsAlongItsDirectionTurnedBy15Degrees) {
    struct Case {
        engine::Vec2 d;
        float degrees;
    };
    // Before the 15 degrees come off, up is 0, left 90, right 270 and down -180, so right gives
    // 270 - 15 = 255. A zero direction counts as up. The raw numbers are compared: an equal angle
    // a full turn away, such as -105 for 255, would fail.
    for (const Case& c : {Case{{0, 1}, -15}, Case{{1, 0}, 255}, Case{{-1, 0}, 75}, Case{{0, -1}, -195}, Case{{0, 0}, -15}})
        EXPECT_NEAR(NPCMissileController::Heading(c.d), c.degrees, 1e-3f) << c.d.x << ", " << c.d.y;
}

}  // namespace
}  // namespace world::npcs::test

namespace world::npcs::test {
namespace {

// Stands in for the boss health bar: the boss the missile looks for.
struct BossBar : core::seams::BossHealthBar {
    // Not owned. Null means that no boss is connected.
    combat::life::EnemyBase* boss = nullptr;
    void ConnectBoss(combat::life::EnemyBase* b) override { boss = b; }
    combat::life::EnemyBase* GetBoss() const override { return boss; }
};

// The boss stands in the scene from the start, yet the missile must not move until the health bar
// names it. That shows the bar, not a search of the scene, supplies the target.
TEST_F(NPCFixture, ALaunchedNPCBecomesAMissileThatWaitsForTheBossThenHitsIt) {
    engine::Templates::Add("TestMissile", {{"name", "TestMissile"}, {"components", {{{"type", "NPCMissileController"}}}}});
    ASSERT_NE(LoadWith({{{"template", "EnemyWorm"}, {"name", "Boss"}, {"position", {6, -3, 0}}},
                        Npc("Launched", "elder", {{"type", "NPCMissileTriggerController"}, {"npcMissilePrefab", "TestMissile"}}, 0)}),
              nullptr);
    // Npc() places its object at y = 0, so it is raised here. The missile is later expected at
    // this same spot, which shows that it takes over the NPC's position.
    Find("Launched")->transform().SetPosition({0, 3, 0});
    Find("Launched")->GetComponent<NPCMissileTriggerController>()->Launch();
    Step();
    EXPECT_EQ(Find("Launched"), nullptr);
    engine::GameObject* missile = Find("TestMissile");
    ASSERT_NE(missile, nullptr);
    Step(10);
    EXPECT_EQ(missile->transform().Position(), (engine::Vec3{0, 3, 0})) << "no boss yet: it waits";

    BossBar bar;
    // The seam now points at a local object, so Reset() has to run before this test returns. The
    // checks in between are EXPECTs for that reason to hold: a failing ASSERT would leave early
    // and skip the Reset().
    core::base::Seam<core::seams::BossHealthBar>::Connect(&bar);
    auto* boss = Find("Boss")->GetComponent<combat::life::EnemyBase>();
    bar.boss = boss;
    // Read before the flight, so that a difference of exactly 1 afterwards means a single hit.
    const int health = boss->GetCurrentHealth();
    Step(120);
    EXPECT_EQ(Find("TestMissile"), nullptr) << "it blew up at the boss";
    EXPECT_EQ(boss->GetCurrentHealth(), health - 1);
    core::base::Seam<core::seams::BossHealthBar>::Reset();
}

}  // namespace
}  // namespace world::npcs::test
