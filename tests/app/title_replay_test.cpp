// From the splash into the game and back, played from a replay file
// (tests/fixtures/replays/title_new_game.txt, run with no --scene): the splash
// is skipped, the title's New Game goes through the story page (the opening
// document torn up) into the meadow, the hero runs into the chicken until it wilts, retries, wilts
// again, saves and quits to the title, and continues the saved game.
//
// A second replay (tests/fixtures/replays/title_ending.txt) goes from the
// splash through New Game to the village chest with the last page, tears it
// up, watches the credits to their end and goes back to the title.
//
// The replays were recorded by the bots below, with a gamepad for the menus
// (its selection follows the pad) and its left stick for walking. When the
// title or the meadow changes, record it again with
//
//   build/tests/app/test_app --gtest_also_run_disabled_tests --gtest_filter='*RecordTitleReplay*:*RecordEndingReplay*'
//
// then re-pin both rows of tests/app/golden_replay_test.cpp.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "bot_host.h"
#include "core/hub/game_manager.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/input/raw_event.h"
#include "engine/object/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/scene/asset.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/character/player_controller.h"
#include "player/progress/document_object.h"
#include "player/progress/player_manager.h"
#include "run_header.h"
#include "scene_search.h"
#include "temp_dir.h"
#include "ui/credits/credits_controller.h"
#include "ui/messages/death_popup_controller.h"
#include "ui/title/menu_controller.h"

namespace {

using engine::Vec2;
using engine::input::Key;
using engine::input::PadButton;
using engine::input::RawEvent;

// Takes the game through whole runs from the splash back to the title or a saved game, either with
// a bot that records its input or by playing a recorded file. A bot's Step picks input events from
// the state the last frame left, queues them and then steps the host one frame. The disabled tests
// run the bots with recordFile set and insert a run header into the result; the other tests play
// those files and watch scenes, popups and the save store from outside. Recording and playback
// both take their options from TitleOptions, so they agree on seed and starting scene.
constexpr const char* kReplay = "tests/fixtures/replays/title_new_game.txt";
// 14400 frames, the limit for the bots and for the playback loops. It turns a run that gets stuck
// into a failed check instead of an endless loop.
constexpr int kMaxFrames = 60 * 240;

// Seed 11 appears again as "--seed 11" in the run headers the recording tests insert. The two must
// agree, or a run started from the header would use another seed than the recording did.
app::HostOptions TitleOptions(const std::string& dataDir) { return test_support::BotHostOptions(dataDir, 11, nullptr); }

// A scene can already be found while a load is still flagged or "Loading" is still up, so all
// three are tested together before a bot presses buttons or a test takes the scene as reached.
bool Settled(app::GameHost& host, const char* scene) {
    return !core::seams::IsSceneLoading() && host.runtime().FindScene(scene) && !host.runtime().FindScene("Loading");
}

// The cast gives null for any other kind of popup, so a document or an item card is not taken for
// a death. It is also null while there is no GameManager.
ui::messages::DeathPopupController* DeathPopup() {
    auto* gm = core::hub::GameManager::Instance();
    return gm ? dynamic_cast<ui::messages::DeathPopupController*>(gm->GetCurrentPopup()) : nullptr;
}

ui::title::MenuController* Menu(app::GameHost& host) {
    engine::GameObject* go = test_support::FindNamed(host.runtime(), "MenuController");
    return go ? go->GetComponent<ui::title::MenuController>() : nullptr;
}

// A state machine that goes through Boot, Splash, Title, NewGame, Play and Dead, returns to Play
// after the first death, and after the second goes on to Quitting, Continue, Continued and Done.
// timer_ counts the frames since the last phase change, or since the last look at the menu in
// Title, and the phases space their button presses by it.
class TitleBot {
public:
    explicit TitleBot(app::GameHost& host) : host_(host) {}

    // False means either finished or out of frames; the caller asks Finished to tell the two
    // apart.
    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return !Finished() && frame_ < kMaxFrames;
    }
    bool Finished() const { return phase_ == Phase::Done; }
    int frame() const { return frame_; }
    int deaths() const { return deaths_; }
    const char* phase() const { return kNames[static_cast<int>(phase_)]; }

private:
    enum class Phase { Boot, Splash, Title, NewGame, Play, Dead, Quitting, Continue, Continued, Done };
    // Indexed by the value of Phase, so the names must keep the enum's order and number.
    static constexpr const char* kNames[] = {"boot", "splash", "title", "new game", "play", "dead",
                                             "quitting", "continue", "continued", "done"};

    void Decide() {
        ++timer_;
        // The release takes a frame of its own and no phase runs in it, so a press is let go
        // before another can begin. When a phase taps and calls Go in one frame, the new phase
        // first runs in the frame after the release.
        if (releasePending_) {
            Queue(RawEvent::PadButtonEvent(0, release_, false));
            releasePending_ = false;
            return;
        }
        switch (phase_) {
            case Phase::Boot:
                // Announces pad 0 before any button or axis event refers to it.
                Queue(RawEvent::PadAddedEvent(0));
                Go(Phase::Splash);
                break;
            case Phase::Splash:
                if (Settled(host_, "Splash") && timer_ > 40) {
                    TapPad(PadButton::A);
                    Go(Phase::Title);
                }
                break;
            case Phase::Title:
                if (Settled(host_, "Menu") && timer_ > 60) {
                    ui::title::MenuController* menu = Menu(host_);
                    if (menu && menu->GetMenuState() == ui::title::MenuState::Title) TapPad(PadButton::A);
                    else if (menu && menu->GetMenuState() == ui::title::MenuState::Menu) Go(Phase::NewGame);
                    // Starts the wait over, so the menu state is read only on every 61st frame. A
                    // press has that long to turn Title into Menu before the bot decides whether
                    // to press again; pressing sooner could choose a menu entry while still in
                    // this phase.
                    timer_ = 0;
                }
                break;
            case Phase::NewGame:
            case Phase::Continue:
                // The phases share this code because both press the first button until "Main"
                // appears, and differ only in where they go next. "Main" need not have settled
                // yet, since Play and Continued do their own waiting. The timer is not reset
                // between taps, so they fall on frames 39, 79, 119 and so on, when Menu or Plot is
                // settled.
                if (host_.runtime().FindScene("Main")) {
                    Go(phase_ == Phase::NewGame ? Phase::Play : Phase::Continued);
                } else if ((Settled(host_, "Menu") || Settled(host_, "Plot")) && timer_ % 40 == 39) {
                    // The first button is selected: New Game, later Continue; on the
                    // story page the opening document's Rip.
                    TapPad(PadButton::A);
                }
                break;
            case Phase::Play:
                if (DeathPopup()) {
                    // Stick sends only changes, so without this the last running direction would
                    // stay in force under the popup.
                    Hold({});
                    // Counted once per popup, because the phase leaves Play in the same frame.
                    ++deaths_;
                    Go(Phase::Dead);
                } else {
                    Chase();
                }
                break;
            case Phase::Dead: {
                Hold({});
                ui::messages::DeathPopupController* popup = DeathPopup();
                // The popup being gone means the choice has taken effect: the first death leads
                // back to the chicken, the second to the title.
                if (!popup) {
                    Go(deaths_ == 1 ? Phase::Play : Phase::Quitting);
                } else if (popup->GetInteractable() && timer_ % 30 == 29) {
                    // Reads the selection instead of assuming it. After the second death the pad
                    // moves right until "Quit" is selected and only then presses A; after the
                    // first it presses A on what is selected already. One action every 30 frames
                    // gives a move time to show before the selection is read again.
                    engine::ui::EventSystem* events = engine::ui::EventSystem::Current();
                    const bool onQuit = events && events->SelectedName() == "Quit";
                    if (deaths_ >= 2 && !onQuit) TapPad(PadButton::DpadRight);
                    else TapPad(PadButton::A);
                }
                break;
            }
            case Phase::Quitting:
                if (Settled(host_, "Menu") && timer_ > 30) {
                    ui::title::MenuController* menu = Menu(host_);
                    // The timer runs on here, so with the > 30 above the first tap can come at
                    // frame 60, then 90, 120 and so on. If the menu is already open no tap is
                    // needed, and the next phase presses its first button.
                    if (menu && menu->GetMenuState() == ui::title::MenuState::Title && timer_ % 30 == 0) TapPad(PadButton::A);
                    else if (menu && menu->GetMenuState() == ui::title::MenuState::Menu) Go(Phase::Continue);
                }
                break;
            case Phase::Continued:
                // More than 120 frames must pass since "Main" appeared, so the recording does not
                // end the moment the saved game comes up.
                if (Settled(host_, "Main") && player::character::PlayerController::Connected() && timer_ > 120)
                    Go(Phase::Done);
                break;
            case Phase::Done:
                break;
        }
    }

    // The only place that changes phase_. Clearing the timer with it lets each phase measure its
    // waits from its own start.
    void Go(Phase p) {
        phase_ = p;
        timer_ = 0;
    }

    // Runs into the meadow's chicken until the hero wilts (the left stick:
    // with a pad connected the game reads the pad).
    void Chase() {
        auto* player = player::character::PlayerController::Connected();
        engine::GameObject* chicken = test_support::FindNamed(host_.runtime(), "Chicken");
        // During a load the player or the chicken may not exist, so the stick is centred until
        // both are back.
        if (!player || !chicken || core::seams::IsSceneLoading()) {
            Hold({});
            return;
        }
        const Vec2 d = chicken->transform().Position().xy() - player->transform().Position().xy();
        const float length = std::sqrt(d.x * d.x + d.y * d.y);
        // Dividing by the length gives a full push in any direction, and the 0.05 limit avoids
        // dividing by almost nothing when the two stand on one spot. An offset of (3, 4) has
        // length 5 and gives (0.6, -0.8), which the rounding to quarters below turns into (0.5,
        // -0.75).
        Vec2 stick = length > 0.05f ? Vec2{d.x / length, -d.y / length} : Vec2{};  // pad y is down
        // Quantised, so the replay holds few axis lines.
        stick = {std::round(stick.x * 4) / 4, std::round(stick.y * 4) / 4};
        Stick(stick);
    }

    // Queues an event only for an axis that differs from the last value sent, so a steady
    // direction adds no events. Comparing floats exactly works because the values are zero or the
    // quarter steps from Chase.
    void Stick(Vec2 v) {
        if (v.x != stick_.x) Queue(RawEvent::PadAxisEvent(0, engine::input::PadAxis::LeftX, v.x));
        if (v.y != stick_.y) Queue(RawEvent::PadAxisEvent(0, engine::input::PadAxis::LeftY, v.y));
        stick_ = v;
    }

    // An empty list means let go of everything: it centres the stick and sends a key up for each
    // arrow still held. Arrows whose state does not change send nothing.
    void Hold(const std::vector<Key>& keys) {
        if (keys.empty()) Stick({});
        for (Key k : {Key::LeftArrow, Key::RightArrow, Key::UpArrow, Key::DownArrow}) {
            const bool want = std::find(keys.begin(), keys.end(), k) != keys.end();
            // The remainder keeps the index below kSlots, and only the four arrow keys are looked
            // up.
            bool& held = held_[static_cast<int>(k) % kSlots];
            if (want != held) Queue(want ? RawEvent::KeyDownEvent(k) : RawEvent::KeyUpEvent(k));
            held = want;
        }
    }
    void TapKey(Key k) {
        Queue(RawEvent::KeyDownEvent(k));
        Queue(RawEvent::KeyUpEvent(k));
    }
    // Down in this frame, up in the next (a menu move reads a held direction).
    void TapPad(PadButton b) {
        Queue(RawEvent::PadButtonEvent(0, b, true));
        // There is room for one pending release, so a phase may tap at most one button a frame; a
        // second tap would overwrite the first button before it was let go.
        release_ = b;
        releasePending_ = true;
    }
    void Queue(const RawEvent& e) {
        if (auto* input = engine::input::InputSystem::Current()) input->QueueEvent(e);
    }

    static constexpr int kSlots = 512;
    app::GameHost& host_;
    Phase phase_ = Phase::Boot;
    int frame_ = 0, timer_ = 0, deaths_ = 0;
    Vec2 stick_{};
    PadButton release_ = PadButton::A;
    bool releasePending_ = false;
    bool held_[kSlots] = {};
};


constexpr const char* kEndingReplay = "tests/fixtures/replays/title_ending.txt";

// From the splash: New Game, the meadow, the village, the chest with the
// last page; tearing it up rolls the credits, watched to their end, and any
// button goes back to the title.
class EndingBot {
public:
    explicit EndingBot(app::GameHost& host) : host_(host) {}

    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return !Finished() && frame_ < kMaxFrames;
    }
    bool Finished() const { return done_; }
    int frame() const { return frame_; }
    const char* where() const { return where_; }

private:
    // Keeps no phase: each frame works out where the game is from the scenes, popup and map it
    // finds, so the order of the checks matters. Credits and menus are handled before anything
    // that needs a player, and a popup before any walking.
    void Decide() {
        // Never set back, unlike TitleBot's timer. It counts frames from the bot's start, so the
        // taps fall on fixed frames such as 39, 79 and 119 for % 40 == 39.
        ++timer_;
        if (releasePending_) {
            Queue(RawEvent::PadButtonEvent(0, PadButton::A, false));
            releasePending_ = false;
            return;
        }
        if (frame_ == 0) {
            Queue(RawEvent::PadAddedEvent(0));
            return;
        }
        // The run passes the title on its way in as well. Without sawCredits_ the bot would count
        // itself finished there, before New Game.
        if (sawCredits_ && Settled(host_, "Menu")) {
            where_ = "title again";
            if (timer_ > 30) done_ = true;
            return;
        }
        if (host_.runtime().FindScene("Credits")) {
            where_ = "credits";
            sawCredits_ = true;
            Stick({});
            engine::GameObject* go = test_support::FindNamed(host_.runtime(), "Credits");
            auto* credits = go ? go->GetComponent<ui::credits::CreditsController>() : nullptr;
            // No press is sent until the controller says the credits can be left.
            if (credits && credits->canBackOut && timer_ % 30 == 0) TapA();
            return;
        }
        if (!host_.runtime().FindScene("Main")) {
            where_ = "menus";
            Stick({});
            // One button is enough for all three scenes: it skips the splash, opens the menu and
            // takes the selected entry, and works the story page's document.
            if ((Settled(host_, "Splash") || Settled(host_, "Menu") || Settled(host_, "Plot")) && timer_ % 40 == 39) TapA();
            return;
        }
        auto* player = player::character::PlayerController::Connected();
        auto* gm = core::hub::GameManager::Instance();
        if (!player || core::seams::IsSceneLoading()) {
            Stick({});
            return;
        }
        if (gm && gm->GetCurrentPopup()) {
            where_ = "a popup";
            Stick({});
            if (timer_ % 40 == 39) TapA();  // the document's Rip is selected
            return;
        }
        const Vec2 at = player->transform().Position().xy();
        if (test_support::CurrentMapIndex() == "demo_meadow") {
            where_ = "meadow";
            const Vec2 door = Target("meadow_village");
            // Lines up under or over the passage first, then aims one unit below it. GoTo rests
            // close to its goal, so aiming past the passage keeps the stick pushed while the hero
            // walks through.
            if (std::abs(at.x - door.x) > 0.2f) GoTo(at, {door.x, at.y});
            else GoTo(at, {door.x, door.y - 1});
            return;
        }
        // Any map other than the meadow is taken for the village, so a route through a third map
        // would need its own branch here.
        where_ = "village";
        const Vec2 chest = Target("ChestClosing") + Vec2{0, 0.9f};  // from the street above it
        constexpr float kStreetY = -6.5f;
        // Goes in three legs: straight up or down to the street at y -6.5, along it to the chest's
        // x, then to the spot 0.9 above the chest. Once x is within 0.2 the street no longer
        // matters, so the last leg is not pulled back to it.
        if (std::abs(at.x - chest.x) > 0.2f) {
            if (std::abs(at.y - kStreetY) > 0.2f) GoTo(at, {at.x, kStreetY});
            else GoTo(at, {chest.x, kStreetY});
        } else if (GoTo(at, chest) && timer_ % 30 == 0) {
            // Tried again on every 30th frame while the hero stands there, until a popup or a
            // scene change takes one of the branches above.
            TapA();  // open the chest
        }
    }

    // Gives the origin when no object has the name, so the bot then steers towards (0, 0).
    Vec2 Target(const char* name) {
        engine::GameObject* g = test_support::FindNamed(host_.runtime(), name);
        return g ? g->transform().Position().xy() : Vec2{};
    }
    // The left stick towards `to`, one axis at a time; true when there.
    bool GoTo(Vec2 at, Vec2 to) {
        // Must stay below the 0.2 with which Decide accepts an axis as lined up. At 0.25, for
        // example, the stick could come to rest 0.22 away, Decide would ask for the same move
        // again, and the bot would stand still until its frames ran out.
        constexpr float kNear = 0.15f;
        Vec2 v{};
        if (to.x - at.x > kNear) v.x = 1;
        if (at.x - to.x > kNear) v.x = -1;
        if (to.y - at.y > kNear) v.y = -1;  // pad y is down
        if (at.y - to.y > kNear) v.y = 1;
        Stick(v);
        return v.x == 0 && v.y == 0;
    }
    void Stick(Vec2 v) {
        if (v.x != stick_.x) Queue(RawEvent::PadAxisEvent(0, engine::input::PadAxis::LeftX, v.x));
        if (v.y != stick_.y) Queue(RawEvent::PadAxisEvent(0, engine::input::PadAxis::LeftY, v.y));
        stick_ = v;
    }
    void TapA() {
        Queue(RawEvent::PadButtonEvent(0, PadButton::A, true));
        // Which button to release need not be stored, as A is the only one this bot presses.
        releasePending_ = true;
    }
    void Queue(const RawEvent& e) {
        if (auto* input = engine::input::InputSystem::Current()) input->QueueEvent(e);
    }

    app::GameHost& host_;
    int frame_ = 0, timer_ = 0;
    bool done_ = false, sawCredits_ = false, releasePending_ = false;
    Vec2 stick_{};
    const char* where_ = "start";
};

TEST(TitleReplay, DISABLED_RecordEndingReplay) {
    test_support::TempDir dir;
    // Kept outside the block, because the header that needs it is written after the host is gone.
    int frames = 0;
    {
        app::HostOptions o = TitleOptions(dir.Path());
        o.recordFile = kEndingReplay;
        app::GameHost host(o);
        ASSERT_TRUE(host.Boot());
        EndingBot bot(host);
        while (bot.Step()) {
        }
        auto* player = player::character::PlayerController::Connected();
        engine::GameObject* chest = test_support::FindNamed(host.runtime(), "ChestClosing");
        // An EXPECT, so a stuck bot fails the test but the recording still gets its header. The
        // positions show how far from the chest the hero stopped.
        EXPECT_TRUE(bot.Finished()) << "stuck in " << bot.where() << " at frame " << bot.frame() << " at "
                                    << (player ? player->transform().Position().x : 0) << ","
                                    << (player ? player->transform().Position().y : 0) << " chest "
                                    << (chest ? chest->transform().Position().x : 0) << ","
                                    << (chest ? chest->transform().Position().y : 0);
        frames = bot.frame();
    }
    // Must come after the block, since the host writes the recording when it is destroyed and the
    // header goes into that finished file. The 60 frames on top of the bot's own let a run by this
    // header go on past the last recorded input.
    ASSERT_TRUE(test_support::InsertRunHeader(
        kEndingReplay, "# run: --seed 11 --frames " + std::to_string(frames + 60) +
                           "\n# From the splash: New Game, the village chest's last page torn up, the credits to "
                           "their end, the title.\n"));
    std::printf("recorded %d frames to %s\n", frames, kEndingReplay);
}

// Re-records the replay (see the top of the file). Disabled: it rewrites a
// committed fixture.
TEST(TitleReplay, DISABLED_RecordTitleReplay) {
    test_support::TempDir dir;
    int frames = 0;
    {
        app::HostOptions o = TitleOptions(dir.Path());
        o.recordFile = kReplay;
        app::GameHost host(o);
        ASSERT_TRUE(host.Boot());
        TitleBot bot(host);
        while (bot.Step()) {
        }
        // Gathered while the host is alive, to tell in the failure message which scenes a stuck
        // bot was in.
        std::string scenes;
        for (engine::Scene* s : host.runtime().Scenes()) scenes += s->name() + " ";
        EXPECT_TRUE(bot.Finished()) << "stuck in phase " << bot.phase() << " at frame " << bot.frame() << " in " << scenes;
        EXPECT_EQ(bot.deaths(), 2);
        frames = bot.frame();
    }  // the recording is written when the host goes
    // The run line golden replays and `--replay` read: no --scene, the game's own start.
    ASSERT_TRUE(test_support::InsertRunHeader(
        kReplay, "# run: --seed 11 --frames " + std::to_string(frames + 60) +
                     "\n# From the splash: New Game, two deaths to the meadow's chicken (retry, then save and quit), "
                     "Continue.\n"));
    std::printf("recorded %d frames to %s\n", frames, kReplay);
}

// Plays the replay with its run options and follows the game through it.
TEST(TitleReplay, NewGameDiesRetriesQuitsAndContinues) {
    engine::log::SetStderrEnabled(false);
    test_support::TempDir dir;
    app::HostOptions o = TitleOptions(dir.Path());
    o.inputFile = kReplay;
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    auto* store = persistence::save::ReadWriteSaveManager::Instance();
    int deaths = 0;
    bool wasDead = false, sawPlot = false, sawMenuAfterDeath = false, heldFullHealthAfterRetry = false;
    for (int frame = 0; frame < kMaxFrames; ++frame) {
        host.Step();
        sawPlot = sawPlot || host.runtime().FindScene("Plot");
        const bool dead = DeathPopup() != nullptr;
        // The popup stays up for many frames, so only the change from no popup to popup counts as
        // a death.
        if (dead && !wasDead) ++deaths;
        wasDead = dead;
        auto* pm = player::progress::PlayerManager::Instance();
        // Looks only between the closing of the first death popup and the second death. The result
        // is kept in a flag, because the hero runs into the chicken again and the health seen at
        // the end would prove nothing.
        if (deaths == 1 && !dead && Settled(host, "Main") && player::character::PlayerController::Connected() && pm &&
            pm->GetCurrentHealth() == pm->GetMaxHealth())
            heldFullHealthAfterRetry = true;
        // The menu also shows before New Game, so it counts only after the second death. From then
        // on the next settled "Main" with a player is the continued game, and the loop ends.
        sawMenuAfterDeath = sawMenuAfterDeath || (deaths == 2 && host.runtime().FindScene("Menu"));
        if (sawMenuAfterDeath && Settled(host, "Main") && player::character::PlayerController::Connected()) break;
    }
    host.Steps(30);
    EXPECT_EQ(host.ReplayDivergence(), "") << "the replay's checkpoints hold";
    ASSERT_TRUE(sawPlot) << "New Game goes through the story page";
    EXPECT_EQ(deaths, 2) << "the replay no longer dies twice: record it again";
    EXPECT_TRUE(heldFullHealthAfterRetry) << "retry gives back full health";
    ASSERT_TRUE(sawMenuAfterDeath) << "save and quit goes to the title";
    EXPECT_TRUE(Settled(host, "Main")) << "Continue goes to the saved game";
    EXPECT_EQ(test_support::CurrentMapIndex(), "demo_meadow");
    EXPECT_TRUE(store->GetData("saved", false, false));
    const auto* opening = engine::Assets::Get<player::progress::DocumentObject>("doc_opening");
    ASSERT_NE(opening, nullptr);
    EXPECT_TRUE(store->GetData(opening->RippedKey(), false, false)) << "the opening document was torn on the story page";
}

// The ending replay: the last page torn up rolls the credits, which settle
// the speedrun, are remembered as watched, and go back to the title.
TEST(TitleReplay, TheLastPageRollsTheCreditsBackToTheTitle) {
    engine::log::SetStderrEnabled(false);
    test_support::TempDir dir;
    app::HostOptions o = TitleOptions(dir.Path());
    o.inputFile = kEndingReplay;
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    bool sawCredits = false, backAtTitle = false;
    for (int frame = 0; frame < kMaxFrames && !backAtTitle; ++frame) {
        host.Step();
        // Updated before backAtTitle, which depends on it: the title passed on the way in does not
        // end the loop, because no credits have been seen by then.
        sawCredits = sawCredits || host.runtime().FindScene("Credits");
        backAtTitle = sawCredits && Settled(host, "Menu");
    }
    host.Steps(30);
    EXPECT_EQ(host.ReplayDivergence(), "") << "the replay's checkpoints hold";
    ASSERT_TRUE(sawCredits) << "the replay no longer reaches the credits: record it again";
    EXPECT_TRUE(backAtTitle);
    // The save key is asked of the document asset, not spelled out, so the check uses the same key
    // as the asset gives.
    const auto* closing = engine::Assets::Get<player::progress::DocumentObject>("doc_closing");
    ASSERT_NE(closing, nullptr);
    EXPECT_TRUE(persistence::save::ReadWriteSaveManager::Instance()->GetData(closing->RippedKey(), false, false));
    // The default of 0 makes a value that was never written fail the check.
    EXPECT_EQ(engine::Prefs::GetInt("watched_credits", 0), 1);
    EXPECT_EQ(core::hub::GameManager::Instance()->GetSpeedrunStatus(), core::hub::SpeedrunStatusType::Any)
        << "the run that reached the credits is settled, and the title does not cancel it";
    // While the credits run, this name belongs to the object with the CreditsController that
    // EndingBot looks up. Here the game is back at the title, so it finds the title's button.
    engine::GameObject* credits = test_support::FindNamed(host.runtime(), "Credits");
    EXPECT_TRUE(credits && credits->activeSelf()) << "the title shows its Credits button now";
}

}  // namespace
