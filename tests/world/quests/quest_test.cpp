// A quest NPC's chain of steps: explained, completed, rewarded, remembered
// across scene loads and restarts, and never committed behind another popup;
// the mission board and its pages.
#include "../npcs/npc_fixture.h"

#include "player/character/hat_controller.h"
#include "player/character/interaction_controller.h"
#include "player/progress/hat_item_object.h"
#include "temp_dir.h"
#include "world/quests/mission_board_controller.h"
#include "world/quests/mission_controller.h"
#include "world/quests/quest_npc_interaction.h"

namespace world::quests::test {
namespace {

using engine::json;
using player::progress::ItemObject;

// Wraps a dialogue name the way the quest settings expect it. Talk hands back the same text, so a
// step given D("bring") is checked with "bring".
json D(const char* index) { return {{"Index", index}}; }

// Each test loads a scene with Fern in it, talks to her, closes the dialogue with Read and then
// looks at the saved keys. The store and the progress outlive the scene, so unloading and loading
// again shows what she remembers, while Restart also puts the save file to the test.
class QuestTest : public npcs::test::NPCFixture {
protected:
    void SetUp() override {
        // The folder has to be redirected before the base SetUp starts the game, or the store
        // would work on the ordinary save folder.
        persistence::save::ReadWriteSaveManager::SetDataFolderOverride(dir.Path());
        NPCFixture::SetUp();
        cherry = Asset<ItemObject>("key_cherry");
        stool = Asset<ItemObject>("key_stool");
    }
    // The reverse order of SetUp: the game goes down while the override still holds, so whatever
    // it writes on its way out stays in the temporary folder.
    void TearDown() override {
        NPCFixture::TearDown();
        persistence::save::ReadWriteSaveManager::SetDataFolderOverride(std::nullopt);
    }
    // Quits and starts the game again: the store comes back from its file.
    void Restart() {
        // What the store holds in memory has to reach the file before the teardown, because the
        // next start reads it from there.
        store->Write(false);
        // The base versions are called by name on purpose. This class's own TearDown would drop
        // the folder override, and the restarted game would not find the file just written.
        NPCFixture::TearDown();
        NPCFixture::SetUp();
    }
    // Fern with the quest "errand": these steps and settings.
    static json Fern(const json& steps, const json& settings = json::object()) {
        // The settings are laid over these defaults key by key, so a test can add to them or
        // replace one, such as afterDialogue. The quest name has to stay the one that Key builds
        // on.
        json quest = {{"type", "QuestNPCInteraction"}, {"questName", "errand"}, {"steps", steps}, {"afterDialogue", D("after")}};
        quest.update(settings);
        return Npc("Fern", "farmer", quest);
    }
    QuestNPCInteraction* Quest() const { return Find("Fern")->GetComponent<QuestNPCInteraction>(); }
    void Give(const ItemObject* item) { progress->InventoryAddItem(item); }
    // Key("step_0_completed") gives "quest_errand_step_0_completed". Steps are counted from 0 in
    // these keys.
    std::string Key(const std::string& tail) const { return "quest_errand_" + tail; }

    // Bring a cherry; read the board ("board_read"); bring a stool, which she only looks at.
    const json kErrand = json::array(
        {{{"ItemsRequired", {"key_cherry"}}, {"InformationDialogue", D("bring")}, {"RewardDialogue", D("thanks")}},
         {{"NeededIdentifier", "board_read"}, {"InformationDialogue", D("board")}, {"RewardDialogue", D("read")}},
         {{"ItemsRequired", {"key_stool"}},
          {"TakeItems", false},
          {"InformationDialogue", D("stool")},
          {"RewardDialogue", {{"Index", "done"}, {"KeyReward", 1}}}}});

    // Built before SetUp and destroyed after TearDown, so the folder is there for every game a
    // test starts, including the second one after Restart.
    test_support::TempDir dir;
    const ItemObject* cherry = nullptr;
    const ItemObject* stool = nullptr;
};

// Takes kErrand through its three steps in one session. A finished step speaks its reward, and the
// request of the next step waits for another talk: "thanks" comes first, "board" only on the talk
// after it.
TEST_F(QuestTest, AnErrandFromFirstRequestToItsLastWords) {
    ASSERT_NE(LoadWith({Fern(kErrand)}), nullptr);
    EXPECT_EQ(Talk("Fern"), "bring");
    Read();
    EXPECT_EQ(Talk("Fern"), "bring") << "an open step is explained on every talk";
    Read();
    // Explaining and completing are saved apart. Two talks without the cherry set the first key
    // and leave the second alone.
    EXPECT_TRUE(Flag(Key("step_0_explained")));
    EXPECT_FALSE(Flag(Key("step_0_completed")));

    Give(cherry);
    EXPECT_EQ(Talk("Fern"), "thanks");
    // The cherry is gone and the step is saved while "thanks" is still on screen, before Read
    // closes it.
    EXPECT_FALSE(progress->InventoryContainsItem(cherry)) << "she takes the cherry";
    EXPECT_TRUE(Flag(Key("step_0_completed")));
    Read();
    EXPECT_EQ(Talk("Fern"), "board");
    Read();
    store->SetData("board_read", true, false);
    EXPECT_EQ(Talk("Fern"), "read");
    Read();
    EXPECT_EQ(Talk("Fern"), "stool");
    Read();

    Give(stool);
    EXPECT_EQ(Talk("Fern"), "done");
    EXPECT_TRUE(progress->InventoryContainsItem(stool)) << "TakeItems off: the stool stays";
    // The last step saves two keys in one talk, its own and the one for the whole quest.
    EXPECT_TRUE(Flag(Key("step_2_completed")));
    EXPECT_TRUE(Flag(Key("completed")));
    Read();
    // The key reward belongs to the dialogue and not to the step, so it is counted after the
    // dialogue has been read.
    EXPECT_EQ(progress->GetInventoryKeys(), 1) << "the reward dialogue's key";
    EXPECT_FALSE(Flag(Key("exhasuted")));
    EXPECT_EQ(Talk("Fern"), "after");
    // A frame passes with "after" still open, which gives her the chance to save the key too early
    // if she did not wait for the dialogue to close.
    Step();
    EXPECT_FALSE(Flag(Key("exhasuted"))) << "not before the last words have closed";
    Read();
    EXPECT_TRUE(Flag(Key("exhasuted")));
    EXPECT_EQ(Talk("Fern"), "after");
}

// Every row loads a fresh Fern, prepares the save, talks once and checks the words, the keys and
// the cherry. A row says which rule wins when several could apply.
TEST_F(QuestTest, OneTalkOnAStepThatIsAlreadyDone) {
    struct Case {
        const char* name;
        json steps;
        // Runs once the scene is loaded and before the talk, so she has to look at the inventory
        // and the flags at the time of the talk. Null where nothing needs preparing.
        std::function<void()> before;
        const char* says;
        std::vector<const char*> set, unset;  // keys after the talk
        // Also false in the rows that never hand out a cherry.
        bool cherryLeft;
    };
    const json thanks = D("thanks"), none = D("");
    // In the skipping row steps 0 and 1 are both done, and step 0 lets its reward be skipped. The
    // one talk passes over "skipped", says "second" and saves both steps, but does not go on to
    // explain step 2. The bare second step in some rows keeps step 0 from being the last, so that
    // completing it does not end the quest.
    const Case cases[] = {
        {"items in hand at the first talk", kErrand, [this] { Give(cherry); }, "thanks",
         {"step_0_completed"}, {"step_0_explained", "step_1_completed"}, false},
        {"TakeItems off keeps them",
         json::array({{{"ItemsRequired", {"key_cherry"}}, {"TakeItems", false}, {"RewardDialogue", thanks}}, json::object()}),
         [this] { Give(cherry); }, "thanks", {"step_0_completed"}, {}, true},
        {"a needed flag wins over missing items",
         json::array({{{"ItemsRequired", {"key_cherry"}}, {"NeededIdentifier", "x"}, {"RewardDialogue", thanks}}, json::object()}),
         [this] { store->SetData("x", true, false); }, "thanks", {"step_0_completed"}, {}, false},
        {"an unset needed flag wins over items in hand",
         json::array({{{"ItemsRequired", {"key_cherry"}}, {"NeededIdentifier", "x"}, {"InformationDialogue", D("info")}}}),
         [this] { Give(cherry); }, "info", {"step_0_explained"}, {"step_0_completed"}, true},
        {"skipping to the next step's reward",
         json::array({{{"AutoComplete", true}, {"CanSkipRewards", true}, {"RewardDialogue", D("skipped")}},
                      {{"AutoComplete", true}, {"RewardDialogue", D("second")}},
                      {{"InformationDialogue", D("third")}}}),
         nullptr, "second", {"step_0_completed", "step_1_completed"}, {"step_2_explained"}, false},
        {"no reward dialogue: straight on to the next request",
         json::array({{{"AutoComplete", true}, {"RewardDialogue", none}}, {{"InformationDialogue", D("next")}}}), nullptr,
         "next", {"step_0_completed", "step_1_explained"}, {"step_1_completed"}, false},
        {"a step that asks for nothing never completes", json::array({{{"InformationDialogue", D("info")}}}), nullptr,
         "info", {"step_0_explained"}, {"step_0_completed", "completed"}, false},
        {"the last step done without words: the last words at once",
         json::array({{{"AutoComplete", true}, {"RewardDialogue", none}}}), nullptr, "after",
         {"step_0_completed", "completed"}, {}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(LoadWith({Fern(c.steps)}), nullptr);
        if (c.before) c.before();
        EXPECT_EQ(Talk("Fern"), c.says);
        for (const char* k : c.set) EXPECT_TRUE(Flag(Key(k))) << k;
        for (const char* k : c.unset) EXPECT_FALSE(Flag(Key(k))) << k;
        EXPECT_EQ(progress->InventoryContainsItem(cherry), c.cherryLeft);
        // The dialogue has to be closed here, or the next row's talk would be refused behind it.
        Read();
        UnloadMain();
        // A clean slate for the next case.
        store->Wipe();
        // Some rows leave the cherry in the inventory. Carried over, it would fail the cherryLeft
        // check of a row that expects none.
        progress->InventoryRemoveItem(cherry);
    }
}

// A map change destroys Fern but keeps the store in memory, while a restart leaves nothing but the
// file. Both have to lead to the same step.
TEST_F(QuestTest, StepsSurviveAMapChangeAndARestart) {
    ASSERT_NE(LoadWith({Fern(kErrand)}), nullptr);
    Give(cherry);
    EXPECT_EQ(Talk("Fern"), "thanks");
    Read();
    UnloadMain();
    ASSERT_NE(LoadWith({Fern(kErrand)}), nullptr);
    EXPECT_EQ(Talk("Fern"), "board") << "after a map change the next step is current";
    Read();
    UnloadMain();

    Restart();
    // Checked before any scene is loaded, so the key can only have come from the file and not from
    // a new Fern.
    EXPECT_TRUE(Flag(Key("step_0_completed")));
    ASSERT_NE(LoadWith({Fern(kErrand)}), nullptr);
    EXPECT_EQ(Talk("Fern"), "board") << "after a restart too";
    Read();
    store->SetData("board_read", true, false);
    EXPECT_EQ(Talk("Fern"), "read");
}

// A talk that cannot show its dialogue must change nothing. If she took the cherry or saved the
// step first, the next talk would already be past "thanks" and the reward would never be seen.
TEST_F(QuestTest, ARewardBehindAnotherPopupIsNotLost) {
    ASSERT_NE(LoadWith({Fern(kErrand)}), nullptr);
    Give(cherry);
    Block();
    EXPECT_EQ(Talk("Fern"), "");
    EXPECT_TRUE(progress->InventoryContainsItem(cherry)) << "nothing taken";
    EXPECT_FALSE(Flag(Key("step_0_completed")));
    Unblock();
    EXPECT_EQ(Talk("Fern"), "thanks");
    EXPECT_FALSE(progress->InventoryContainsItem(cherry));
    EXPECT_TRUE(Flag(Key("step_0_completed")));
    Read();

    // Nor a step whose turn goes on to the next step's words.
    UnloadMain();
    // Step 0 is saved as completed by the first half of the test and would be passed over in the
    // new chain, which uses the same quest name.
    store->Wipe();
    // Here one talk completes step 0 and explains step 1. That the popup is blocked has to be
    // known before step 0 is committed, although the words to be shown belong to step 1.
    const json chain = json::array({{{"ItemsRequired", {"key_cherry"}}, {"RewardDialogue", D("")}},
                                    {{"InformationDialogue", D("next")}}});
    ASSERT_NE(LoadWith({Fern(chain)}), nullptr);
    Give(cherry);
    Block();
    EXPECT_EQ(Talk("Fern"), "");
    EXPECT_TRUE(progress->InventoryContainsItem(cherry));
    EXPECT_FALSE(Flag(Key("step_0_completed")));
    EXPECT_FALSE(Flag(Key("step_1_explained")));
    Unblock();
    EXPECT_EQ(Talk("Fern"), "next");
    EXPECT_TRUE(Flag(Key("step_0_completed")));
    EXPECT_FALSE(progress->InventoryContainsItem(cherry));
}

TEST_F(QuestTest, HatKeyAndHiddenObjectsFollowTheSavedKeys) {
    const json steps = json::array({{{"AutoComplete", true}, {"HidesKey", true}, {"RewardDialogue", D("done")}}});
    // Both loads use the same description, so whatever differs in the second scene comes from the
    // saved keys.
    auto load = [&] {
        return LoadWith({{{"name", "Flowers"}},
                         {{"name", "Key"}},
                         {{"name", "Hat"}, {"components", {{{"type", "SpriteRenderer"}}, {{"type", "HatController"}}}}},
                         Npc("Fern", "farmer",
                             {{"type", "QuestNPCInteraction"},
                              {"questName", "errand"},
                              {"steps", steps},
                              {"hiddenObjects", {"Flowers"}},
                              {"afterHat", "hat_farmer"},
                              {"afterDialogue", D("after")}},
                             4, {{"hasKey", true}, {"keyRootObject", "Key"}, {"hatController", "Hat"}})});
    };
    const auto* farmerHat = Asset<player::progress::HatItemObject>("hat_farmer");
    ASSERT_NE(load(), nullptr);
    EXPECT_FALSE(Find("Flowers")->activeSelf());
    EXPECT_TRUE(Find("Key")->activeSelf());
    EXPECT_EQ(Find("Hat")->GetComponent<player::character::HatController>()->GetHat(), nullptr);
    // The only step completes by itself, so this one talk ends the quest. The flowers, the key and
    // the hat all change at once, before the dialogue is read.
    EXPECT_EQ(Talk("Fern"), "done");
    EXPECT_TRUE(Find("Flowers")->activeSelf());
    EXPECT_FALSE(Find("Key")->activeSelf());
    EXPECT_TRUE(Flag(Key("hid_key")));
    EXPECT_EQ(Find("Hat")->GetComponent<player::character::HatController>()->GetHat(), farmerHat);
    Read();
    UnloadMain();
    // Nobody talks to Fern after this load. The same three results have to be in place from the
    // save alone.
    ASSERT_NE(load(), nullptr);
    EXPECT_TRUE(Find("Flowers")->activeSelf());
    EXPECT_FALSE(Find("Key")->activeSelf());
    EXPECT_EQ(Find("Hat")->GetComponent<player::character::HatController>()->GetHat(), farmerHat);
}

TEST_F(QuestTest, ForcedFirstWordsOncePerSaveAndDepartureOnceExhausted) {
    const json steps = json::array({{{"AutoComplete", true}, {"RewardDialogue", D("hello")}}});
    const json settings = {{"forceInteractionOnStart", true}, {"destroyOnExhausted", true}};
    ASSERT_NE(LoadWith({Fern(steps, settings)}), nullptr);
    // No talk comes before this: loading the scene opened the dialogue. The step completes by
    // itself, so her first words are its reward.
    EXPECT_EQ(Showing(), "hello") << "she speaks first";
    EXPECT_TRUE(Flag(Key("forced")));
    UnloadMain();  // the player leaves before the dialogue ends
    ASSERT_NE(LoadWith({Fern(steps, settings)}), nullptr);
    EXPECT_EQ(game->GetCurrentPopup(), nullptr) << "only once per save";
    // The step was saved when "hello" opened, not when it closed. Leaving early therefore does not
    // bring it back, and only the last words remain.
    EXPECT_EQ(Talk("Fern"), "after");
    Read();
    Step();
    EXPECT_TRUE(Flag(Key("exhasuted")));
    EXPECT_EQ(Find("Fern"), nullptr) << "she leaves once her last words have closed";
    UnloadMain();
    // The scene places her again, and the saved key removes her without another talk.
    ASSERT_NE(LoadWith({Fern(steps, settings)}), nullptr);
    Step();
    EXPECT_EQ(Find("Fern"), nullptr) << "and stays gone";
}

TEST_F(QuestTest, TheMissionBoardOpensItsPopupWhichMarksItLookedAt) {
    ASSERT_NE(LoadWith({{{"template", "MissionBoard"}, {"name", "Board"}, {"position", {4, 0, 0}}}}), nullptr);
    auto* board = Find("Board")->GetComponent<MissionBoardController>();
    ASSERT_NE(board->interactionController.Get(), nullptr);
    Block();
    // Looking only asks for the popup. The flag is written by the popup once it is up, so a
    // refused look leaves the board unread even after a frame.
    board->Look();
    Step();
    EXPECT_FALSE(Flag("mission_board_village_looked")) << "refused while another popup is up";
    Unblock();
    board->Look();
    ASSERT_NE(game->GetCurrentPopup(), nullptr);
    Step();
    EXPECT_TRUE(Flag("mission_board_village_looked"));
    Read();
}

TEST_F(QuestTest, AMissionPageShowsItsStubOnceItsFlagIsSet) {
    struct Case {
        const char* identifier;
        bool set;
        bool torn;
    };
    for (const Case& c : {Case{"", false, false}, Case{"page_done", false, false}, Case{"page_done", true, true}}) {
        SCOPED_TRACE(testing::Message() << c.identifier << " " << c.set);
        // Set before the load, because the page is checked straight afterwards without a frame in
        // between. Writing it in every round also clears what the round before left.
        store->SetData("page_done", c.set, false);
        ASSERT_NE(LoadWith({{{"name", "Paper"}},
                            {{"name", "Stub"}},
                            {{"name", "Page"},
                             {"components",
                              {{{"type", "MissionController"}, {"identifier", c.identifier}, {"pageObject", "Paper"}, {"tearObject", "Stub"}}}}}}),
                  nullptr);
        // Exactly one of the two objects shows: the whole paper or the torn stub.
        EXPECT_EQ(Find("Paper")->activeSelf(), !c.torn);
        EXPECT_EQ(Find("Stub")->activeSelf(), c.torn);
        UnloadMain();
    }
}

}  // namespace
}  // namespace world::quests::test
