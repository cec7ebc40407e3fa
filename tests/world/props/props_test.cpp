// The interactive props in a gameplay scene with the real player: each one's
// interaction, and what it shows after a map change and after a restart.
#include "props_fixture.h"

#include "combat/hazards/shake_controller.h"
#include "core/seams/core_camera.h"
#include "engine/i18n/localization.h"
#include "engine/time/time.h"
#include "persistence/static_data/static_data_manager.h"
#include "player/character/tool_controller.h"
#include "player/progress/active_item_object.h"
#include "world/props/blurb_controller.h"
#include "world/props/document_overworld_controller.h"
#include "world/props/generator_controller.h"
#include "world/props/hatch_controller.h"
#include "world/props/key_block_controller.h"
#include "world/props/ladder_controller.h"
#include "world/props/mailbox_controller.h"
#include "world/props/mural_controller.h"
#include "world/props/sign_controller.h"
#include "world/props/stool_controller.h"

namespace world::props::test {
namespace {

using player::progress::DocumentObject;
using player::progress::ItemObject;

// Stands in for the camera: remembers its second focus.
struct FocusRecorder : core::seams::GameCamera {
    // Not owned; null while nothing has the second focus.
    engine::GameObject* focus = nullptr;
    void Shake(float) override {}
    void RotShake(float) override {}
    void SetSecondaryFocus(engine::GameObject* f) override { focus = f; }
    engine::GameObject* GetSecondaryFocus() const override { return focus; }
};

// Adds a recording camera to the props scene, so that a test can ask which object a prop wants in
// view.
class PropsTest : public PropsFixture {
protected:
    void SetUp() override {
        PropsFixture::SetUp();
        core::base::Seam<core::seams::GameCamera>::Connect(&camera);
    }
    void TearDown() override {
        // Taken off before the base fixture shuts the game down, in the reverse order of SetUp().
        core::base::Seam<core::seams::GameCamera>::Reset();
        PropsFixture::TearDown();
    }
    FocusRecorder camera;
    const ItemObject* Item(const char* name) { return Asset<ItemObject>(name); }
    // Walks up to the bubble and presses interact.
    void InteractNearby() {
        // 20 frames give the bubble time to open before the press. The step after the press lets
        // its results, such as a destroyed prop, take effect before the test looks.
        Step(20);
        Press("Z");
        Step();
    }
};

// Reading a document removes it for this visit only, while tearing it removes it for good. The
// test goes through both, then shows that alwaysSpawn outweighs the tear.
TEST_F(PropsTest, GroundDocumentOpensOnceAndATornOneIsGoneUnlessItAlwaysSpawns) {
    const json doc = json::array({Prop("DocumentOverworld", "Doc", 1, "DocumentOverworldController", {{"documentObject", "doc_memo"}})});
    ASSERT_NE(LoadMain(doc), nullptr);
    ASSERT_NE(Get<DocumentOverworldController>("Doc")->interactionController.Get(), nullptr);
    InteractNearby();
    EXPECT_EQ(popups.documents, (std::vector<const DocumentObject*>{Asset<DocumentObject>("doc_memo")}));
    EXPECT_EQ(Find("Doc"), nullptr);

    // Read but kept: it lies there again after a map change.
    Reload(doc, false);
    ASSERT_NE(Find("Doc"), nullptr);
    // Tearing is saved progress, not a state of the object lying there, so it is checked after the
    // scene has been loaded again.
    progress->SetDocumentRipped(Asset<DocumentObject>("doc_memo"));
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "map change");
        Reload(doc, restart);
        EXPECT_EQ(Find("Doc"), nullptr);
    }
    Reload(json::array({Prop("DocumentOverworld", "Doc", 1, "DocumentOverworldController",
                             {{"documentObject", "doc_memo"}, {"alwaysSpawn", true}})}),
           false);
    // The document is still recorded as torn here; only alwaysSpawn brings it back.
    EXPECT_NE(Find("Doc"), nullptr);
    // None given: removed.
    Reload(json::array({Prop("DocumentOverworld", "Doc", 1, "DocumentOverworldController")}), false);
    EXPECT_EQ(Find("Doc"), nullptr);
}

// The mural stays in the scene after giving its item, so what shows that it is used up is the
// missing bubble and not a missing object.
TEST_F(PropsTest, MuralGrantsItsItemOnceForGood) {
    const json mural = json::array({Prop("Mural", "Mural", 1, "MuralController", {{"itemObject", "heart_b"}})});
    ASSERT_NE(LoadMain(mural), nullptr);
    InteractNearby();
    EXPECT_EQ(popups.items, (std::vector<const ItemObject*>{Item("heart_b")}));
    EXPECT_EQ(Get<MuralController>("Mural")->interactionController.Get(), nullptr);
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "map change");
        Reload(mural, restart);
        EXPECT_EQ(Get<MuralController>("Mural")->interactionController.Get(), nullptr);
    }
}

// Works outside the fixture class because Prop() is a public static member.
json Mailbox(const json& mail) {
    return json::array({PropsFixture::Prop("Mailbox", "Mailbox", 1, "MailboxController", {{"mail", mail}})});
}

// Each entry fails for one reason of its own, so a box that opens points to a single broken check.
// Then one of the reasons is lifted and the box must open by itself.
TEST_F(PropsTest, MailboxWithNothingDeliverableStaysClosed) {
    progress->InventoryAddItem(Item("key_glowstone"));
    Item("key_glowstone")->Pickup();
    // The scene managers have no remote data of their own in this test, so the component is added
    // to the first root and filled by hand.
    auto* remote = managers->roots()[0]->AddComponent<persistence::static_data::StaticDataManager>();
    // The table does hold "true" for mail_on, but while offline its values must not count.
    remote->SetTableForTesting({{"mail_on", "true"}}, /*offline=*/true);
    // In order: a flag that is not set, two entries tied to other platforms, a remote value that
    // cannot be read, a remote key that does not exist, an item already owned, and no item at all.
    ASSERT_NE(LoadMain(Mailbox(json::array({
                  {{"ItemObject", "key_charm"}, {"Condition", "mail_flag_unset"}},
                  {{"ItemObject", "key_charm"}, {"SteamExclusive", true}},
                  {{"ItemObject", "key_charm"}, {"SwitchExclusive", true}},
                  {{"ItemObject", "key_charm"}, {"StaticData", "mail_on"}},  // remote data unavailable
                  {{"ItemObject", "key_charm"}, {"StaticData", "mail_missing"}},
                  {{"ItemObject", "key_glowstone"}},  // already owned
                  {{"ItemObject", nullptr}}}))),
              nullptr);
    auto* box = Get<MailboxController>("Mailbox");
    // The box looks for mail again during play, so one closed frame proves little. Checking each
    // of 20 frames also catches a box that opens late, and ASSERT stops at the first such frame.
    for (int i = 0; i < 20; ++i) {
        Step();
        ASSERT_FALSE(box->GetOpen()) << "frame " << i;
        ASSERT_EQ(box->interactionController.Get(), nullptr);
    }
    EXPECT_EQ(box->CheckForMail(), nullptr);
    // The remote switch reads "true" once the data are there.
    remote->SetTableForTesting({{"mail_on", "true"}}, /*offline=*/false);
    // No reload: the running box has to notice the change within 8 frames.
    Step(8);
    EXPECT_TRUE(box->GetOpen());
    ASSERT_NE(box->CheckForMail(), nullptr);
    // Five entries carry key_charm, so the item would not tell which one was picked. The
    // StaticData name does.
    EXPECT_EQ(box->CheckForMail()->StaticData, "mail_on");
}

// The list is searched from the front at each use, skipping what cannot be delivered. The charm's
// flag is not set, so the first use gives the fertilizer. That is then owned, so the second gives
// the glowstone and nothing is left.
TEST_F(PropsTest, MailboxDeliversTheFirstDeliverableMailEachUse) {
    store->SetData("mail_flag", true, false);
    const json box = Mailbox(json::array({{{"ItemObject", "key_charm"}, {"Condition", "mail_flag_unset"}},
                                          {{"ItemObject", "key_fertilizer"}, {"Condition", "mail_flag"}},
                                          {{"ItemObject", "key_glowstone"}}}));
    ASSERT_NE(LoadMain(box), nullptr);
    InteractNearby();
    // The second use is called directly, so the order of the mail does not depend on the bubble
    // coming back.
    Get<MailboxController>("Mailbox")->Use();
    EXPECT_EQ(popups.items, (std::vector<const ItemObject*>{Item("key_fertilizer"), Item("key_glowstone")}));
    Step(5);
    EXPECT_FALSE(Get<MailboxController>("Mailbox")->GetOpen());
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "map change");
        Reload(box, restart);
        Step(5);
        EXPECT_FALSE(Get<MailboxController>("Mailbox")->GetOpen());
        // The glowstone has to be in the saved inventory, since owning it is what keeps the box
        // shut after a restart.
        EXPECT_TRUE(progress->InventoryContainsItem(Item("key_glowstone")));
    }
}

// An empty list is a setup mistake worth one message. Ten frames must not log it ten times, and
// Use() must give nothing.
TEST_F(PropsTest, MailboxWithoutMailLogsOnceAndStaysShut) {
    // Set before loading, so that the gameplay message reaches the log even if it is written as
    // the scene starts.
    diagnostics::logging::DebugPlus::SetLogType(diagnostics::logging::LogTypeGame::Gameplay);
    ASSERT_NE(LoadMain(Mailbox(json::array())), nullptr);
    Step(10);
    EXPECT_EQ(log->Count("has no mail"), 1u);
    EXPECT_FALSE(Get<MailboxController>("Mailbox")->GetOpen());
    Get<MailboxController>("Mailbox")->Use();
    EXPECT_TRUE(popups.items.empty());
}

// Goes through three states: no stool carried, stool carried, stool placed. The last has to
// survive a reload although the item has left the inventory by then.
TEST_F(PropsTest, StoolIsSetDownOnceAndTheGapStaysBridged) {
    const json stool = json::array({Prop("Stool", "Stool", 1, "StoolController", {{"identifier", "stool_here"}})});
    // The three values are: a bubble is there, the placed stool is visible, the gap still blocks.
    // The last two are opposites in every state below.
    auto state = [&] {
        auto* s = Get<StoolController>("Stool");
        return std::make_tuple(s->interactionController.Get() != nullptr, s->stoolDisplayObject->activeSelf(),
                               s->stoolCollisionObject->activeSelf());
    };
    ASSERT_NE(LoadMain(stool), nullptr);
    EXPECT_EQ(state(), std::make_tuple(false, false, true)) << "no stool carried: no bubble, the gap blocks";
    progress->InventoryAddItem(Item("key_stool"));
    Reload(stool, false);
    EXPECT_EQ(state(), std::make_tuple(true, false, true));
    // Placing spends the item, saves the flag named by the identifier and swaps the visible stool
    // for the blocking gap, all before the next step.
    Get<StoolController>("Stool")->Place();
    EXPECT_FALSE(progress->InventoryContainsItem(Item("key_stool")));
    EXPECT_TRUE(Flag("stool_here"));
    EXPECT_EQ(state(), std::make_tuple(false, true, false));
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "map change");
        Reload(stool, restart);
        // The stool is no longer carried, so only the saved flag can bring this state back.
        EXPECT_EQ(state(), std::make_tuple(false, true, false));
    }
}

// The reverse of the chest: the hatch has no bubble at first and gets one by being opened. It lies
// at x = 3, away from the player, so nothing but the thrown tools touches it.
TEST_F(PropsTest, HatchIsPriedOpenOnlyByAPryingToolAndLeadsToItsMap) {
    const json hatch = json::array({Prop("Hatch", "Hatch", 3, "HatchController",
                                         {{"identifier", "hatch_here"}, {"map", "demo_village"}, {"spawnerIndex", "below"}})});
    ASSERT_NE(LoadMain(hatch), nullptr);
    auto* h = Get<HatchController>("Hatch");
    EXPECT_EQ(h->interactionController.Get(), nullptr);
    EXPECT_EQ(h->spriteRenderer->sprite, h->closedSprite);
    // Creates the tool on top of the hatch with a zero direction, so that it hits without having
    // to fly there. Three frames are left for the contact to be handled.
    auto throwAt = [&](const char* item) {
        engine::GameObject* go = engine::Instantiate(engine::Templates::Get("Tool"), {3, 0, 0});
        go->GetComponent<player::character::ToolController>()->Setup(
            Asset<player::progress::ActiveItemObject>(item)->ToolProperties, {}, "Player", player->gameObject());
        Step(3);
    };
    // The sword goes first. Once the hatch is open, a tool that cannot pry would prove nothing.
    throwAt("active_sword");
    EXPECT_FALSE(h->GetOpened());
    throwAt("active_shovel");
    EXPECT_TRUE(h->GetOpened());
    EXPECT_NE(h->interactionController.Get(), nullptr);
    EXPECT_EQ(h->spriteRenderer->sprite, h->openedSprite);
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "map change");
        Reload(hatch, restart);
        // The reload destroyed the old hatch, so the pointer has to be fetched again before it is
        // used.
        h = Get<HatchController>("Hatch");
        EXPECT_NE(h->interactionController.Get(), nullptr);
        EXPECT_EQ(h->spriteRenderer->sprite, h->openedSprite);
    }
    // Use() sets both the map and the spawner, which says where in that map the player arrives.
    h->Use();
    EXPECT_EQ(game->GetCurrentMapObject(), engine::Assets::Get<core::hub::MapObject>("demo_village"));
    EXPECT_EQ(game->GetCurrentSpawnerIndex(), "below");
}

// A ladder needs no opening, so the bubble is there from the start and one press sets the map and
// the spawner.
TEST_F(PropsTest, LadderLeadsToItsMap) {
    ASSERT_NE(LoadMain(json::array({Prop("Ladder", "Ladder", 1, "LadderController",
                                         {{"map", "demo_meadow"}, {"spawnerIndex", "up"}})})),
              nullptr);
    InteractNearby();
    EXPECT_EQ(game->GetCurrentMapObject(), engine::Assets::Get<core::hub::MapObject>("demo_meadow"));
    EXPECT_EQ(game->GetCurrentSpawnerIndex(), "up");
}

// Tells apart two flags: running holds on every visit once the generator is on, while started is
// true only in the visit in which it was switched on. The delay before the hum belongs to started.
TEST_F(PropsTest, GeneratorRunsForGoodOnceStartedAndHumsAfterItsDelay) {
    const json gen = json::array({Prop("Generator", "Gen", 1, "GeneratorController",
                                       {{"identifier", "generator_on"}, {"runningAudioDelayOnStart", 0.5}})});
    ASSERT_NE(LoadMain(gen), nullptr);
    auto* g = Get<GeneratorController>("Gen");
    EXPECT_FALSE(g->shakeController->shake);
    InteractNearby();
    EXPECT_TRUE(Flag("generator_on"));
    EXPECT_TRUE(g->running && g->started && g->shakeController->shake);
    EXPECT_EQ(g->interactionController.Get(), nullptr);
    // Taking 60 frames to the second, 20 frames are about 0.33 s, short of the 0.5 s delay. The 15
    // more below make about 0.58 s, which is past it.
    Step(20);
    EXPECT_FALSE(g->playingAudio) << "still within its delay";
    Step(15);
    EXPECT_TRUE(g->playingAudio);
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "map change");
        Reload(gen, restart);
        g = Get<GeneratorController>("Gen");
        // On arrival the saved flag sets running but not started, so there is no delay to wait
        // for.
        EXPECT_TRUE(g->running && !g->started && g->shakeController->shake);
        EXPECT_EQ(g->interactionController.Get(), nullptr);
        EXPECT_TRUE(g->playingAudio) << "already running on arrival: hums at once";
    }
    // Started with no delay at all: no hum during this visit.
    Reload(json::array({Prop("Generator", "Gen", 1, "GeneratorController",
                             {{"identifier", "generator_two"}, {"runningAudioDelayOnStart", 0}})}),
           false);
    // The new identifier has no saved flag, so this generator arrives switched off and is started
    // here. A delay of 0 does not mean "at once": the hum waits for the next visit.
    Get<GeneratorController>("Gen")->Use();
    Step(30);
    EXPECT_FALSE(Get<GeneratorController>("Gen")->playingAudio);
}

// The bubble opens and closes at different distances, so it does not flicker when the player
// stands near the edge. It opens within 1.5 and closes beyond 1.5 + 0.75 = 2.25.
TEST_F(PropsTest, SignBubbleStaysOpenWithinItsOpeningDistancePlusTheExtra) {
    ASSERT_NE(LoadMain(json::array({Prop("Sign", "Sign", 10, "SignController",
                                         {{"index", "meadow_welcome"}, {"minSightDistance", 1.5}, {"extraSightDistance", 0.75}})})),
              nullptr);
    auto* sign = Get<SignController>("Sign");
    // Puts the player the given distance to the left of the sign at x = 10 and reports after one
    // frame whether the bubble is open. Each result depends on the calls before it.
    auto at = [&](float distance) {
        player->transform().SetPosition({10 - distance, 0, 0});
        Step();
        return sign->blurbController.Get() != nullptr;
    };
    EXPECT_FALSE(at(1.6f));
    EXPECT_TRUE(at(1.4f));
    EXPECT_FLOAT_EQ(sign->startedDistance, 1.5f);
    EXPECT_EQ(sign->blurbController->GetSignText(), engine::i18n::Localization::Main().Translate("sign_meadow_welcome"));
    EXPECT_EQ(game->CameraGetSecondaryFocus(), sign->blurbController->text->gameObject());
    // 2.2 is too far to open the bubble but below 2.25, so the open one stays. At 2.3, further
    // down, it closes.
    EXPECT_TRUE(at(2.2f));
    EXPECT_TRUE(at(0.5f));
    EXPECT_FALSE(at(2.3f));
    // The camera must let go as soon as the bubble closes, since the text it looks at is about to
    // be removed.
    EXPECT_EQ(game->CameraGetSecondaryFocus(), nullptr);
    // The sign drops its reference at once, but the bubble is a child that needs some frames to
    // go. After 30 only the sign's own child is left.
    Step(30);
    EXPECT_EQ(Find("Sign")->children().size(), 1u) << "the closed bubble removed itself";
    EXPECT_TRUE(at(1.0f));
}

// Hiding switches only the display off. The bubble itself lives on, so the same pointer can be
// checked through pausing and slowing.
TEST_F(PropsTest, SignBubbleHidesWhileTimeIsNotRunningNormally) {
    ASSERT_NE(LoadMain(json::array({Prop("Sign", "Sign", 1, "SignController", {{"index", "meadow_welcome"}})})), nullptr);
    // Enough frames for the bubble to fade in fully, which the alpha of 1 confirms.
    Step(20);
    BlurbController* blurb = Get<SignController>("Sign")->blurbController.Get();
    ASSERT_NE(blurb, nullptr);
    EXPECT_TRUE(blurb->display->activeSelf());
    EXPECT_FLOAT_EQ(blurb->alpha, 1);
    game->Pause(false);
    Step(2);
    EXPECT_FALSE(blurb->display->activeSelf()) << "paused";
    game->TogglePause();
    Step(2);
    EXPECT_TRUE(blurb->display->activeSelf());
    // The game is not paused here, so the bubble has to look at the time scale as well as at the
    // pause.
    engine::Time::SetTimeScale(0.5f);
    Step();
    EXPECT_FALSE(blurb->display->activeSelf()) << "slowed";
    engine::Time::SetTimeScale(1);
    Step();
    EXPECT_TRUE(blurb->display->activeSelf());
}

// The player walks into the block with no key and then with 3. Opening costs one key and is saved,
// so later visits find no block and take no further key.
TEST_F(PropsTest, KeyBlockTakesOneKeyAndOnlyWithOne) {
    const json block = json::array({Prop("KeyBlock", "Block", 1, "KeyBlockController", {{"identifier", "gate"}})});
    struct Case {
        int keys;
        bool opens;
    };
    for (const Case c : {Case{0, false}, Case{3, true}}) {
        SCOPED_TRACE(c.keys);
        store->SetData("key_block_gate_opened", false, false);
        // Adds the difference to what is held, so the count becomes exactly c.keys whatever it was
        // before.
        progress->AddInventoryKeys(c.keys - progress->GetInventoryKeys());
        Reload(block, false);
        ASSERT_NE(Find("Block"), nullptr);
        // Holding the key for 40 frames walks the player from the start into the block at x = 1.
        // Touching it is enough; nothing is pressed.
        Input({"key down RightArrow"}, 40);
        Input({"key up RightArrow"}, 2);
        EXPECT_EQ(Find("Block") == nullptr, c.opens);
        EXPECT_EQ(Flag("key_block_gate_opened"), c.opens);
        EXPECT_EQ(progress->GetInventoryKeys(), c.opens ? c.keys - 1 : c.keys);
    }
    for (bool restart : {false, true}) {
        SCOPED_TRACE(restart ? "restart" : "map change");
        Reload(block, restart);
        EXPECT_EQ(Find("Block"), nullptr);
        // 3 keys less the one spent. A block that opened again on each visit would bring this down
        // to 1 and then 0.
        EXPECT_EQ(progress->GetInventoryKeys(), 2);
    }
}

}  // namespace
}  // namespace world::props::test
