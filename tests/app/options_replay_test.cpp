// The options popup played from a replay file: in Main the player pauses,
// opens the options from the pause menu's options tab, lowers the master
// volume two steps, switches the language to the second one (日本語), rebinds
// interact to D on the key bindings panel and backs out to the pause menu.
// The settings and "device_bindings" must then be in prefs.json, and the
// game's text Japanese.
//
// The replay (tests/fixtures/replays/options.txt) was recorded by the bot
// below. When the popup's layout changes so that it no longer gets through,
// record it again with
//   build/tests/app/test_app --gtest_also_run_disabled_tests --gtest_filter='*RecordOptionsReplay*'
// and re-pin it in golden_replay_test.cpp.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "app/host/options.h"
#include "app/host/replay_header.h"
#include "bot_host.h"
#include "core/hub/game_manager.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/input/input_system.h"
#include "engine/input/raw_event.h"
#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"
#include "key_bot.h"
#include "run_header.h"
#include "scene_search.h"
#include "temp_dir.h"
#include "ui/options_screens/options_popup_controller.h"

namespace {

using engine::input::Key;

constexpr const char* kReplay = "tests/fixtures/replays/options.txt";
constexpr const char* kRun = "--scene Main --seed 5 --frames ";

ui::options_screens::OptionsPopupController* Popup() {
    auto* gm = core::hub::GameManager::Instance();
    return gm ? dynamic_cast<ui::options_screens::OptionsPopupController*>(gm->GetCurrentPopup()) : nullptr;
}

// Presses through the plan, one step every few frames, waiting where the
// game must first get somewhere.
class OptionsBot : test_support::KeyBot {
public:
    explicit OptionsBot(app::GameHost& host) : host_(host) {}

    bool Step() {
        host_.Steps(1);
        ++frame_;
        Release();
        if (frame_ > 60 * 60 || step_ >= static_cast<int>(std::size(kPlan))) return false;
        if (--wait_ > 0) return true;
        const Action& a = kPlan[step_];
        if (a.until && !a.until(host_)) {
            wait_ = 1;
            return true;
        }
        if (a.key != Key::None) TapKey(a.key);
        if (a.clickOn) ClickOn(a.clickOn);
        wait_ = a.then;
        ++step_;
        return true;
    }
    bool Finished() const { return step_ >= static_cast<int>(std::size(kPlan)); }
    int step() const { return step_; }
    int frame() const { return frame_; }

private:
    struct Action {
        Key key;
        const char* clickOn;  // an object to click, by name
        int then;             // frames to wait afterwards
        bool (*until)(app::GameHost&);  // wait for this first (null: nothing)
    };
    static bool PopupOpen(app::GameHost&) { return Popup() && !Popup()->GetClosing(); }
    static bool Paused(app::GameHost&) {
        auto* gm = core::hub::GameManager::Instance();
        return gm && gm->GetPaused() && !Popup();
    }
    static constexpr Action kPlan[] = {
        {Key::None, nullptr, 30, nullptr},
        {Key::Return, nullptr, 40, nullptr},  // pause: the menu opens on its options tab
        {Key::None, "OptionsButton", 40, Paused},
        {Key::DownArrow, nullptr, 8, PopupOpen},  // video -> audio
        {Key::Return, nullptr, 30, nullptr},               // the audio panel, master volume first
        {Key::LeftArrow, nullptr, 8, nullptr},             // 100 % -> 90 %
        {Key::LeftArrow, nullptr, 8, nullptr},             // -> 80 %
        {Key::Escape, nullptr, 30, nullptr},               // back to the game panel, on audio
        {Key::DownArrow, nullptr, 8, nullptr},             // controls
        {Key::DownArrow, nullptr, 8, nullptr},             // language
        {Key::RightArrow, nullptr, 20, nullptr},           // the second language
        {Key::UpArrow, nullptr, 8, nullptr},               // controls
        {Key::Return, nullptr, 30, nullptr},               // the controls panel
        {Key::DownArrow, nullptr, 8, nullptr},
        {Key::DownArrow, nullptr, 8, nullptr},             // key bindings
        {Key::Return, nullptr, 30, nullptr},               // the key bindings panel, move left first
        {Key::DownArrow, nullptr, 8, nullptr},
        {Key::DownArrow, nullptr, 8, nullptr},
        {Key::DownArrow, nullptr, 8, nullptr},
        {Key::DownArrow, nullptr, 8, nullptr},             // interact
        {Key::Return, nullptr, 12, nullptr},               // listen
        {Key::D, nullptr, 20, nullptr},                    // the new key
        {Key::Escape, nullptr, 30, nullptr},               // controls
        {Key::Escape, nullptr, 30, nullptr},               // game
        {Key::Escape, nullptr, 40, nullptr},               // close: the pause menu comes back
    };

    void TapKey(Key k) {
        Queue(engine::input::RawEvent::KeyDownEvent(k));
        release_ = k;
    }
    void Release() {
        if (mouseAway_) {
            // Off the popup that the click opens: a pointer resting on a control selects it.
            Queue(engine::input::RawEvent::MouseMoveEvent(4, 4));
            mouseAway_ = false;
        }
        if (release_ == Key::None) return;
        Queue(engine::input::RawEvent::KeyUpEvent(release_));
        release_ = Key::None;
    }
    void ClickOn(const char* name) {
        engine::GameObject* g = test_support::FindNamed(host_.runtime(), name);
        auto* rect = g ? g->GetComponent<engine::ui::RectTransform>() : nullptr;
        if (!rect) return;
        const engine::Vec2 at = rect->CanvasBounds().Center();
        const float y = engine::ui::UiSystem::ScreenSize().y - at.y;  // the window's y runs down
        Queue(engine::input::RawEvent::MouseMoveEvent(at.x, y));
        Click();
        mouseAway_ = true;
    }

    app::GameHost& host_;
    int step_ = 0, frame_ = 0, wait_ = 0;
    Key release_ = Key::None;
    bool mouseAway_ = false;
};

// Records the replay (see the top of the file). Disabled: it rewrites a
// committed fixture.
TEST(OptionsReplay, DISABLED_RecordOptionsReplay) {
    test_support::TempDir dir;
    app::HostOptions o = test_support::BotHostOptions(dir.Path(), 5);
    o.recordFile = kReplay;
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    OptionsBot bot(host);
    while (bot.Step()) {
    }
    EXPECT_TRUE(bot.Finished()) << "stuck at step " << bot.step() << " at frame " << bot.frame();
    ASSERT_EQ(host.FinishRecording(), 0);
    ASSERT_TRUE(test_support::InsertRunHeader(kReplay, "# run: " + std::string(kRun) +
                                                           std::to_string(bot.frame() + 20) + "\n"));
    std::printf("recorded %d frames to %s\n", bot.frame(), kReplay);
}

TEST(OptionsReplay, LeavesTheSettingsAndTheNewKeyInThePreferencesAndTheGameInJapanese) {
    engine::log::SetStderrEnabled(false);
    engine::i18n::Localization& words = engine::i18n::Localization::Main();
    // Start in the first language, as a fresh process does.
    if (!words.Languages().empty()) words.SetLanguage(words.Languages().front());
    test_support::TempDir dir;
    {
        app::ReplayHeader header;
        std::string error;
        ASSERT_TRUE(app::ReadReplayHeader(kReplay, header, error)) << error;
        std::vector<std::string> args = header.runArgs;
        args.insert(args.begin(), "--headless");
        app::HostOptions o;
        ASSERT_TRUE(app::ParseOptions(args, o, error)) << error;
        o.gameData = "data";
        o.dataDir = dir.Path();
        o.inputFile = kReplay;
        app::GameHost host(o);
        ASSERT_TRUE(host.Boot());
        host.Run();
        ASSERT_GE(words.Languages().size(), 2u);
        EXPECT_EQ(Popup(), nullptr);
        EXPECT_TRUE(core::hub::GameManager::Instance()->GetPaused()) << "back in the pause menu";
        EXPECT_EQ(words.CurrentLanguage(), words.Languages()[1]);
        engine::GameObject* label = test_support::FindNamed(host.runtime(), "OptionsButton");
        ASSERT_NE(label, nullptr);
        auto* text = label->GetComponentInChildren<engine::ui::Text>();
        ASSERT_NE(text, nullptr);
        EXPECT_EQ(text->text(), words.Translate("interface_pause_options")) << "the pause menu speaks Japanese";
    }
    words.SetLanguage(words.Languages().front());
    const std::string prefs = engine::files::ReadText(dir.File("prefs.json")).value_or("");
    EXPECT_NE(prefs.find("\"options_volume_master\""), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("0.8"), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("\"options_language\""), std::string::npos) << prefs;
    EXPECT_NE(prefs.find(words.Languages()[1]), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("\"device_bindings\""), std::string::npos) << prefs;
    EXPECT_NE(prefs.find("Interact = key:D"), std::string::npos) << prefs;
}

}  // namespace
