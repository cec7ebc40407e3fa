// Achievements by key, sign-in in the menus, the unlocked list, and two
// devices of one player sharing the cloud copy of the save.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "../../support/scene_search.h"
#include "../../support/temp_dir.h"
#include "combat/hazards/nuclear_bomb_controller.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/base/files.h"
#include "engine/scene/asset.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/progress/active_item_object.h"
#include "player/progress/document_object.h"
#include "player/progress/hat_item_object.h"
#include "player/progress/heart_item_object.h"
#include "player/progress/key_item_object.h"
#include "player/progress/player_manager.h"
#include "platform/achievements/achievements.h"
#include "platform/achievements/achievements_list.h"
#include "platform/achievements/achievements_list_text.h"
#include "services_game.h"
#include "ui/messages/death_popup_controller.h"
#include "ui/title/menu_controller.h"

namespace platform::achievements::test {
namespace {

using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;
using persistence::save::ReadWriteSaveManager;
using test_support::FindNamed;
using test_support::TempDir;

// Gives each test one temporary folder with a data folder per device name and a single cloud
// folder that all devices share. The destructor returns the log type to Gameplay, since Chatty
// changes a global setting.
struct ServicesTest : ::testing::Test {
    TempDir dir;
    engine::LogCapture log;
    std::string Data(const char* device) const { return dir.Path() + "/" + device; }
    std::string Cloud() const { return dir.Path() + "/cloud"; }
    // Has to be called before the action whose log lines a test looks for; lines are not filtered
    // again afterwards.
    void Chatty() { DebugPlus::SetLogType(LogTypeGame::All); }
    ~ServicesTest() override { DebugPlus::SetLogType(LogTypeGame::Gameplay); }
    void SignIn(Device& device) {
        Achievements::Instance()->Authenticate();
        // The result of a sign-in arrives some frames after the request, so it is read after three
        // steps and not at once.
        device.Step(3);
        ASSERT_TRUE(Achievements::Instance()->IsAuthenticated());
    }
    // False for an object that is missing as well as for a hidden one, so a misspelt name would
    // pass an EXPECT_FALSE. The menu test guards against that by also seeing each of its names
    // shown.
    static bool Shown(engine::Runtime& rt, const char* name) {
        engine::GameObject* go = FindNamed(rt, name);
        return go && go->activeInHierarchy();
    }
};

// Gives an empty string both for an unknown key and for a known key without an identifier; a test
// that must tell them apart asks Find first.
std::string IdOf(const std::string& key) {
    const AchievementEntry* e = AchievementsList::Find(key);
    return e ? e->idPlatform : std::string();
}

TEST_F(ServicesTest, EveryKeyTheGameRaisesHasAnIdentifier) {
    // Booting the game is what makes the item assets and the PlayerManager available to read keys
    // from.
    Device device("Main", Data("a"), Cloud());
    ASSERT_TRUE(device.Booted());
    std::vector<std::string> keys;
    // A generic lambda, because the item types are separate classes that have GetAchievementIndex
    // in common.
    auto add = [&](const auto& items) {
        for (const auto* item : items) keys.push_back(item->GetAchievementIndex());
    };
    add(engine::Assets::All<player::progress::ActiveItemObject>());
    add(engine::Assets::All<player::progress::KeyItemObject>());
    for (const auto* hat : engine::Assets::All<player::progress::HatItemObject>())
        if (hat->Obtainable) keys.push_back(hat->GetAchievementIndex());  // the others are worn by NPCs only
    add(engine::Assets::All<player::progress::HeartItemObject>());
    add(engine::Assets::All<player::progress::DocumentObject>());
    // Guards against a hollow pass: if no assets were loaded, the loops above would add nothing
    // and the checks below would have little to look at.
    ASSERT_GT(keys.size(), 10u);
    const player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance();
    ASSERT_NE(progress, nullptr);
    // Pointers are listed so the strings are not copied twice; each one is copied once, into keys.
    for (const std::string* k : {&progress->achievementAllDocumentsIndex, &progress->achievementAllHatsIndex,
                                 &progress->achievementAllHeartsIndex, &progress->achievementFirstHatIndex,
                                 &progress->achievementGameBeat, &progress->achievementGameGod,
                                 &progress->achievementGameTrain})
        keys.push_back(*k);
    // A controller built outside any scene still holds the default value of its field, which is
    // the key checked here, as with the next line.
    keys.push_back(combat::hazards::NuclearBombController().nukeAchivement);
    keys.push_back(ui::messages::DeathPopupController().achievementGameTrainDeath);
    keys.push_back("SHADOW_BEAT");
    // Known keys that report nothing by design.
    const std::set<std::string> silent = {"ITEM_ACTIVE_WATERING", "ITEM_KEY_BOOTS", "ITEM_KEY_CHERRY",
                                          "ITEM_KEY_DAILY", "ITEM_KEY_FERTILIZER", "ITEM_KEY_STOOL",
                                          "ITEM_ONION_FORK"};
    std::set<std::string> ids;
    for (const std::string& key : keys) {
        // Comes before the silent list on purpose: a silent key must still be in the database, it
        // just has no identifier.
        ASSERT_NE(AchievementsList::Find(key), nullptr) << key;  // no silent drop of a key we raise
        if (silent.contains(key)) continue;
        // A usable identifier has 18 characters. An empty one has size 0 and fails here, as does
        // one cut short.
        EXPECT_EQ(IdOf(key).size(), 18u) << key << " reports nothing";
    }
    // Goes over the whole database, not just the keys gathered above. Two entries with one
    // identifier would unlock the same achievement; empty identifiers are skipped because several
    // entries share them.
    for (const AchievementEntry& e : AchievementsList::All()) {
        if (!e.idPlatform.empty()) {
            EXPECT_TRUE(ids.insert(e.idPlatform).second) << "repeated " << e.idPlatform;
        }
    }
}

TEST_F(ServicesTest, UnlocksGoByKeyToThePlatformAndStayInTheDataFolder) {
    {
        // The inner block ends this device before another one boots from the same data folder.
        Device device("Main", Data("a"), Cloud());
        ASSERT_TRUE(device.Booted());
        device.Step(5);
        Chatty();
        // A reference into the services of this device, so it is valid just inside the block.
        auto& platform = device.Services().LocalAchievementsStandIn();
        // Not signed in: the platform refuses.
        core::hub::GameManager::Instance()->UnlockAchievement("NUKE");
        device.Step(3);
        EXPECT_TRUE(log.Contains("Achivement 'NUKE' did not success"));
        // The refused attempt must leave nothing behind, or the NUKE case below would not add one
        // entry.
        EXPECT_FALSE(platform.IsUnlocked(IdOf("NUKE")));

        SignIn(device);
        // Covers the three ways a key can go: it has an identifier, it is known but has none, or
        // it is not in the database. The first alone adds to the unlocked set.
        struct Case {
            const char* key;
            const char* logged;
            bool unlocks;
        };
        for (Case c : {Case{"NUKE", "Achievements: Added achivement 'NUKE' ", true},
                       Case{"ITEM_KEY_WOOD", "Achievements 'ITEM_KEY_WOOD' - ID is empty", false},
                       Case{"NOT_A_KEY", "Achievements: don't find achievement in Database - 'NOT_A_KEY'", false}}) {
            // Taken anew for each case, so the expected growth is 1 for NUKE and 0 for the other
            // two.
            const size_t before = platform.All().size();
            core::hub::GameManager::Instance()->UnlockAchievement(c.key);
            device.Step(3);
            EXPECT_TRUE(log.Contains(c.logged)) << c.key;
            EXPECT_EQ(platform.All().size(), before + (c.unlocks ? 1 : 0)) << c.key;
        }
        EXPECT_TRUE(log.Contains("(idPlatform:" + IdOf("NUKE") + ") began"));
    }
    Device again("Main", Data("a"), Cloud());
    // This second run has not signed in or unlocked anything, so the entry must come from what the
    // first run stored.
    EXPECT_TRUE(again.Services().LocalAchievementsStandIn().IsUnlocked(IdOf("NUKE")));
}

TEST_F(ServicesTest, TheMenuFollowsEverySignInResult) {
    Device device("Menu", Data("a"), Cloud());
    ASSERT_TRUE(device.Booted());
    device.Step(5);
    engine::Runtime& rt = engine::Runtime::Get();
    EXPECT_TRUE(Shown(rt, "SignIn"));
    EXPECT_FALSE(Shown(rt, "SignOut"));
    EXPECT_FALSE(Shown(rt, "SignedIn"));

    // Invoked through the button's own event, so the test also covers the wiring of the button in
    // the scene.
    FindNamed(rt, "SignIn")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    device.Step(3);
    EXPECT_TRUE(Achievements::Instance()->IsAuthenticated());
    EXPECT_FALSE(Shown(rt, "SignIn"));
    EXPECT_TRUE(Shown(rt, "SignOut"));
    EXPECT_TRUE(Shown(rt, "SignedIn"));

    FindNamed(rt, "SignOut")->GetComponent<engine::ui::Button>()->onClick.Invoke();
    // One frame is enough for signing out, while signing in above is given three.
    device.Step();
    EXPECT_FALSE(Achievements::Instance()->IsAuthenticated());
    EXPECT_TRUE(Shown(rt, "SignIn"));
    EXPECT_FALSE(Shown(rt, "SignOut"));
    EXPECT_FALSE(Shown(rt, "SignedIn"));
}

TEST_F(ServicesTest, AFailedSignInShowsTheErrorPopupOncePerAttempt) {
    Device device("Menu", Data("a"), Cloud(), /*signInFails=*/true);
    ASSERT_TRUE(device.Booted());
    device.Step(5);
    Chatty();
    // Called directly and not through the SignIn helper, which asserts success and would fail
    // here.
    Achievements::Instance()->Authenticate();
    device.Step(3);
    EXPECT_TRUE(log.Contains("Achievements: ProcessAuthentication:False code:sign-in failed"));
    ASSERT_NE(device.Popup(), nullptr);
    // Searches within the name, so anything the engine adds around the popup's own name does no
    // harm.
    EXPECT_NE(device.PopupName().find("SignInErrorPopup"), std::string::npos) << device.PopupName();
    EXPECT_FALSE(Shown(engine::Runtime::Get(), "SignedIn"));
}

TEST_F(ServicesTest, TheTitlesAchievementsButtonShowsTheUnlockedList) {
    Device device("Menu", Data("a"), Cloud());
    ASSERT_TRUE(device.Booted());
    device.Step(5);
    // Unlocking is refused while signed out, so the list would stay empty without this.
    SignIn(device);
    EXPECT_EQ(AchievementsListText::UnlockedLines(), "");
    core::hub::GameManager::Instance()->UnlockAchievement("NUKE");
    core::hub::GameManager::Instance()->UnlockAchievement("DOCUMENT_DOC_MEMO");
    device.Step(3);
    // Titles are joined by a line break, with none after the last one. The popup puts its heading
    // and another line break in front, as the final check shows.
    EXPECT_EQ(AchievementsListText::UnlockedLines(), "Big boom\nMemo");
    FindNamed(engine::Runtime::Get(), "MenuController")->GetComponent<ui::title::MenuController>()->AchievementsList();
    device.Step(3);
    ASSERT_NE(device.Popup(), nullptr);
    EXPECT_NE(device.PopupName().find("AchievementsListPopup"), std::string::npos) << device.PopupName();
    engine::GameObject* text = FindNamed(device.Popup()->gameObject(), "Text");
    ASSERT_NE(text, nullptr);
    EXPECT_EQ(text->GetComponent<engine::ui::Text>()->text(), "Achievements unlocked\nBig boom\nMemo");
}

// Device A plays and saves; device B, fresh, opens the title, signs in, is
// offered A's newer progress and takes it. Then A's title sees B's copy as
// current and asks nothing.
TEST_F(ServicesTest, ASecondDeviceIsOfferedTheFirstDevicesNewerProgressAndTakesIt) {
    {
        // Lives in its own block so that its destruction plays the part of quitting before device
        // B boots.
        Device a("Main", Data("a"), Cloud());
        ASSERT_TRUE(a.Booted());
        a.Step(5);
        SignIn(a);
        ReadWriteSaveManager* store = ReadWriteSaveManager::Instance();
        // The cloud copy has to be open before the values are set, and opening takes a few frames.
        store->CloudOpenSavedGame();
        a.Step(3);
        // This and the name pass false as the last argument and "hearts" passes true. No frame
        // runs after that, so the three values must reach the cloud by the time the device is
        // gone, which the checks on B confirm.
        store->SetData("document_memo_ripped", true, false);
        store->SetData("player_name", std::string("めぐみ"), false);
        // Puts A's copy far ahead of the fresh one on B, so the title has newer progress to offer.
        store->dataContainer.count += 100000;  // a long-played device
        store->SetData("hearts", 7, true);
    }  // quitting at once: the last write still reaches the cloud
    ASSERT_TRUE(engine::files::Exists(Cloud() + "/data.dat"));
    Device b("Menu", Data("b"), Cloud());
    ASSERT_TRUE(b.Booted());
    b.Step(5);
    ReadWriteSaveManager* store = ReadWriteSaveManager::Instance();
    // B starts from its own empty folder and must not see A's value before the player has chosen.
    EXPECT_EQ(store->GetData("hearts", 0, false), 0);
    EXPECT_EQ(b.Popup(), nullptr) << "not signed in yet: no cloud, no question";
    Achievements::Instance()->Authenticate();  // the sign-in opens the cloud; the title reads and compares
    b.Step(10);
    ASSERT_NE(b.Popup(), nullptr);
    EXPECT_NE(b.PopupName().find("CloudChoicePopup"), std::string::npos) << b.PopupName();
    b.Popup()->Click2();  // the cloud
    // 240 frames are four seconds of game time.
    b.Step(240);          // the title reloads behind its fade
    // Fetched again because the game has reloaded; the pointer taken before it is not relied on.
    store = ReadWriteSaveManager::Instance();
    EXPECT_EQ(store->GetData("hearts", 0, false), 7);
    EXPECT_TRUE(store->GetData("document_memo_ripped", false, false));
    // The name also checks that text outside ASCII survives the way through the save file, the
    // cloud and back.
    EXPECT_EQ(store->GetData("player_name", std::string(), false), "めぐみ");
    EXPECT_NE(engine::Runtime::Get().FindScene("Menu"), nullptr);
    EXPECT_EQ(b.Popup(), nullptr) << "after the reload the copies agree";
    EXPECT_TRUE(std::filesystem::exists(Data("b") + "/data.dat.local")) << "B's own file was kept aside";
}

TEST_F(ServicesTest, KeepingTheLocalCopyWritesItOverTheCloud) {
    {
        Device a("Main", Data("a"), Cloud());
        ASSERT_TRUE(a.Booted());
        a.Step(5);
        SignIn(a);
        ReadWriteSaveManager::Instance()->CloudOpenSavedGame();
        a.Step(3);
        ReadWriteSaveManager::Instance()->dataContainer.count += 100000;
        ReadWriteSaveManager::Instance()->SetData("hearts", 7, true);
        // Here A runs on for some frames after its write, unlike the test above, where it quits at
        // once.
        a.Step(5);
    }
    Device b("Menu", Data("b"), Cloud());
    b.Step(5);
    Achievements::Instance()->Authenticate();
    b.Step(10);
    ASSERT_NE(b.Popup(), nullptr);
    // Changed while the question is open and with false as the last argument, so the value 2 can
    // reach the cloud through the choice made next. A's copy there still holds 7.
    ReadWriteSaveManager::Instance()->SetData("hearts", 2, false);
    b.Popup()->Click1();  // this device
    b.Step(10);
    EXPECT_EQ(ReadWriteSaveManager::Instance()->GetData("hearts", 0, false), 2);
    auto bytes = engine::files::ReadBytes(Cloud() + "/data.dat");
    ASSERT_TRUE(bytes);
    // Looks at the raw file, not at a value read back through the store. The closing brace is part
    // of the search, so a value such as 20 would not match.
    EXPECT_NE(std::string(bytes->begin(), bytes->end()).find("{\"name\":\"hearts\",\"value\":2}"), std::string::npos);
}

TEST(CloudFolder, IsBesideTheDataFolderUnlessGiven) {
    EXPECT_EQ(app::CloudDirBeside("/home/p/sprout", ""), "/home/p/sprout-cloud");
    // The trailing slash is dropped before "-cloud" is added; kept, it would give a folder inside
    // the data folder, "/home/p/sprout/-cloud".
    EXPECT_EQ(app::CloudDirBeside("/home/p/sprout/", ""), "/home/p/sprout-cloud");
    EXPECT_EQ(app::CloudDirBeside("/home/p/sprout", "/mnt/shared"), "/mnt/shared");
    app::HostOptions o;
    std::string error;
    // An empty folder name is refused when parsed, although CloudDirBeside takes an empty string
    // to mean that none was given.
    EXPECT_FALSE(app::ParseOptions({"--cloud-dir", ""}, o, error));
    EXPECT_TRUE(app::ParseOptions({"--cloud-dir", "/mnt/shared", "--sign-in-fails"}, o, error)) << error;
    EXPECT_EQ(o.cloudDir, "/mnt/shared");
    EXPECT_TRUE(o.signInFails);
}

TEST_F(ServicesTest, LeavingTheTitleLeavesNothingOfItInTheSignInEvent) {
    Device device("Menu", Data("a"), Cloud());
    ASSERT_TRUE(device.Booted());
    device.Step(5);
    Achievements* a = Achievements::Instance();
    // Counted with one title on screen, so it covers the title's own listeners as well as the
    // lasting ones.
    const int listeners = a->AuthenticatedEvt.Count();
    core::seams::SceneLoader* loader = core::base::Seam<core::seams::SceneLoader>::Get();
    ASSERT_NE(loader, nullptr);
    // Loads the title over itself, which ends one title and starts another. If the old one stayed
    // subscribed, the count compared below would grow with each visit.
    loader->LoadScene("Menu", engine::Runtime::Get().FindScene("Menu"), core::base::LoadingScreenType::Fade, false);
    device.Step(240);
    ASSERT_NE(engine::Runtime::Get().FindScene("Menu"), nullptr);
    EXPECT_EQ(a->AuthenticatedEvt.Count(), listeners) << "a new title joins nothing more";
    Chatty();
    a->Authenticate();  // the lasting subscription still opens the cloud
    device.Step(5);
    // Equal counts alone would not show that the right listener survived, so one more sign-in has
    // to open the cloud.
    EXPECT_TRUE(log.Contains("Cloud: Cloud opened successfully!"));
}

}  // namespace
}  // namespace platform::achievements::test
