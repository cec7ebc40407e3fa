/*
 * Drives the demo menu through a headless host from a replay file and checks selection, language,
 * labels and sounds along the way. One run is cut into stretches: each call advances the same host
 * by some frames, and the expectations after it describe the state the replay has reached by then.
 * The checks therefore depend on their order and on the frame counts before them. Labels are read
 * by scene path, and sounds from the null backend's record at the end.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <string>

#include "app/host/game_host.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/base/log.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

using namespace engine;

namespace {

std::string TempDir() {
    // The process id keeps test processes running side by side apart. Ids can be reused, so a
    // folder left by an earlier run is emptied first.
    auto d = std::filesystem::temp_directory_path() / ("sprout_ui_menu" + std::to_string(::getpid()));
    std::filesystem::remove_all(d);
    std::filesystem::create_directories(d);
    return d.string();
}

GameObject* Find(Scene* scene, const std::string& path) {
    const size_t slash = path.find('/');
    // Without a slash, substr(0, npos) gives the whole path, so a bare root name works too.
    // "Canvas/Menu/Play" looks for the root "Canvas" and hands "Menu/Play" to its FindChild.
    const std::string root = path.substr(0, slash);
    for (GameObject* r : scene->roots())
        if (r->name() == root) return slash == std::string::npos ? r : r->FindChild(path.substr(slash + 1));
    return nullptr;
}

std::string TextOf(Scene* scene, const std::string& path) {
    GameObject* go = Find(scene, path);
    auto* t = go ? go->GetComponent<ui::Text>() : nullptr;
    // A wrong path or an object without Text shows up as a readable mismatch in the expectation
    // instead of a null dereference.
    return t ? t->text() : "<missing>";
}

}  // namespace

TEST(UiMenuReplay, KeyboardControllerAndTouchDriveTheDemoMenu) {
    log::SetStderrEnabled(false);
    LogCapture log;
    app::HostOptions o;
    o.headless = true;
    o.frames = 60;
    o.scene = "UiDemo";
    o.gameData = "data";
    o.dataDir = TempDir();
    o.inputFile = "tests/fixtures/replays/ui_menu.txt";
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    // The labels are compared as literal text, so the language is fixed before the first frame is
    // stepped.
    i18n::Localization::Main().SetLanguage("English");
    Scene* scene = host.runtime().FindScene("UiDemo");
    ASSERT_NE(scene, nullptr);

    host.Steps(1);
    ui::EventSystem* events = ui::EventSystem::Current();
    ASSERT_NE(events, nullptr);
    EXPECT_EQ(events->SelectedName(), "Play");
    EXPECT_EQ(TextOf(scene, "Canvas/Title"), "Hello");
    // The replay's tap is aimed at this point (as a share of the screen, y down).
    const Rect play = ui::EnsureRectTransform(*Find(scene, "Canvas/Menu/Play")).CanvasBounds();
    const Vec2 screen = ui::UiSystem::ScreenSize();
    EXPECT_NEAR(play.Center().x / screen.x, 0.5, 1e-4);
    // CanvasBounds has y up, the replay has y down, hence the 1 minus.
    EXPECT_NEAR(1 - play.Center().y / screen.y, 0.388889, 1e-4);

    host.Steps(24);  // keyboard: down, submit
    EXPECT_EQ(events->SelectedName(), "Language");
    EXPECT_EQ(i18n::Localization::Main().CurrentLanguage(), "日本語");
    EXPECT_EQ(TextOf(scene, "Canvas/Title"), "こんにちは");
    EXPECT_EQ(TextOf(scene, "Canvas/Menu/Back/Label"), "さようなら");

    host.Steps(20);  // controller: down, A
    EXPECT_EQ(events->SelectedName(), "Back");
    EXPECT_EQ(TextOf(scene, "Canvas/Status"), "Back pressed");

    // 1 + 24 + 20 = 45 of the 60 frames are used by now, which leaves 15 for this call.
    host.Run();  // the rest: the tap on Play
    EXPECT_EQ(events->SelectedName(), "Play");
    EXPECT_EQ(TextOf(scene, "Canvas/Status"), "Play pressed");

    audio::NullBackend* sound = audio::AudioSystem::Current()->GetNullBackend();
    ASSERT_NE(sound, nullptr);
    // One submit for each activation: Language by keyboard, Back by controller, Play by touch.
    EXPECT_EQ(sound->Entries("event:/UI/Submit", audio::AudioAction::Play).size(), 3u);
    // Play at the start, Language, Back, Play again after the tap.
    EXPECT_EQ(sound->Entries("event:/UI/Select", audio::AudioAction::Play).size(), 4u);
    // The scene and the replay load cleanly (other data is not this test's).
    for (const LogEntry& e : log.Entries())
        if (e.text.find("UiDemo") != std::string::npos || e.text.find("ui_menu") != std::string::npos) {
            EXPECT_EQ(e.level, LogLevel::Info) << e.text;
        }
    i18n::Localization::Main().SetLanguage("English");
    log::SetStderrEnabled(true);
}
