// The player demo scene booted by the real host and played by touch alone:
// the stick walks, the buttons throw and trip, two fingers work at once, and
// the controls hide when a pad is plugged in or a popup hides them.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <sstream>
#include <utility>
#include <vector>
#include <string>
#include <unistd.h>

#include "app/host/game_host.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/input/replay_format.h"
#include "engine/object/game_object.h"
#include "engine/scene/asset.h"
#include "engine/touch/on_screen_button.h"
#include "engine/touch/on_screen_stick.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_system.h"
#include "input/devices/device_manager.h"
#include "input/devices/touch_controls.h"
#include "player/character/player_controller.h"
#include "player/character/tool_controller.h"
#include "player/progress/player_manager.h"

namespace input::devices::touch_test {
namespace {

using player::character::PlayerController;

struct TouchRun : ::testing::Test {
    std::unique_ptr<app::GameHost> host;
    PlayerController* player = nullptr;
    DeviceManager* dm = nullptr;
    engine::GameObject* canvas = nullptr;
    engine::touch::OnScreenStick* stick = nullptr;
    engine::touch::OnScreenButton *interact = nullptr, *use = nullptr, *swap = nullptr;

    TouchRun() { engine::log::SetStderrEnabled(false); }
    ~TouchRun() override {
        host.reset();
        engine::log::SetStderrEnabled(true);
    }

    void Boot(const std::string& scene = "PlayerDemo") {
        app::HostOptions o;
        o.headless = true;
        o.gameData = "data";
        o.dataDir = (std::filesystem::temp_directory_path() / ("sprout-touch-" + scene + std::to_string(::getpid()))).string();
        std::filesystem::remove_all(o.dataDir);
        o.scene = scene;
        engine::LogCapture logs;
        host = std::make_unique<app::GameHost>(o);
        ASSERT_TRUE(host->Boot());
        host->Steps(3);  // the scene is up and laid out
        for (const engine::LogEntry& e : logs.Entries()) {
            if (e.level == engine::LogLevel::Info) continue;
            EXPECT_TRUE(e.text.find("ouch") == std::string::npos && e.text.find("Stick") == std::string::npos) << e.text;
        }
        player = PlayerController::Connected();
        dm = DeviceManager::Instance();
        ASSERT_NE(dm, nullptr);
        for (const auto& ref : dm->touchObjects)
            if (engine::GameObject* go = ref.Get(); go && go->GetComponent<TouchControls>()) canvas = go;
        ASSERT_NE(canvas, nullptr) << "the touch controls joined the device manager";
        stick = canvas->FindChild("Stick")->GetComponent<engine::touch::OnScreenStick>();
        interact = canvas->FindChild("Interact")->GetComponent<engine::touch::OnScreenButton>();
        use = canvas->FindChild("Use")->GetComponent<engine::touch::OnScreenButton>();
        swap = canvas->FindChild("Swap")->GetComponent<engine::touch::OnScreenButton>();
    }

    // Replay lines (put in frame order here, so helpers can be mixed).
    void Script(const std::string& lines) {
        std::vector<std::pair<long, std::string>> sorted;
        std::istringstream in(lines);
        for (std::string line; std::getline(in, line);)
            if (!line.empty()) sorted.emplace_back(std::stol(line), line);
        std::stable_sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
        std::string text;
        for (const auto& [frame, line] : sorted) text += line + "\n";
        engine::input::InputSystem::Current()->PlayScript(engine::input::ParseReplay(text, "touch test"));
    }
    std::string Line(int offset, const std::string& rest) const {
        return std::to_string(host->runtime().frameCount() + 1 + offset) + " " + rest + "\n";
    }
    static engine::Vec2 Centre(engine::Component* c) { return engine::ui::RectOf(c->gameObject())->CanvasBounds().Center(); }
    static std::string At(engine::Vec2 p) {
        const engine::Vec2 s = engine::ui::UiSystem::ScreenSize();
        return std::to_string(p.x / s.x) + " " + std::to_string(1 - p.y / s.y);
    }
    // Finger `id` holds the stick pushed to `dir` (length 1 = the edge) for `frames` frames, then lifts.
    std::string Drag(int id, int offset, engine::Vec2 dir, int frames) const {
        const engine::Vec2 c = Centre(stick);
        const float r = stick->movementRange;
        const std::string f = std::to_string(id);
        return Line(offset, "touch " + f + " down " + At(c)) +
               Line(offset + 1, "touch " + f + " move " + At(c + dir * r)) +
               Line(offset + frames, "touch " + f + " up");
    }
    std::string Tap(int id, int offset, engine::touch::OnScreenButton* b) const {
        const std::string f = std::to_string(id);
        return Line(offset, "touch " + f + " down " + At(Centre(b))) + Line(offset + 2, "touch " + f + " up");
    }
    engine::Vec3 PlayerPosition() const { return player->transform().Position(); }
};

TEST_F(TouchRun, ControlsShowWithoutAPadAndTheStickWalksThePlayer) {
    Boot();
    ASSERT_NE(player, nullptr);
    EXPECT_TRUE(stick->gameObject()->activeSelf());
    EXPECT_TRUE(use->gameObject()->activeSelf());
    EXPECT_TRUE(dm->GetViewTouchStick());
    const engine::Vec3 start = PlayerPosition();
    Script(Drag(1, 0, {1, 0}, 30));
    host->Steps(20);
    EXPECT_NEAR(dm->Move().x, 1.0f, 0.02f);
    EXPECT_NEAR(dm->Move().y, 0.0f, 0.02f);
    EXPECT_EQ(dm->GetLastInputType(), engine::input::InputKind::Touch);
    host->Steps(15);
    EXPECT_GT(PlayerPosition().x, start.x + 1.0f);
    EXPECT_NEAR(PlayerPosition().y, start.y, 0.1f);
    // Let go: the stick and the walk come back to rest.
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(dm->Move(), (engine::Vec2{0, 0}));
    const engine::Vec3 stopped = PlayerPosition();
    host->Steps(30);
    EXPECT_NEAR(PlayerPosition().x, stopped.x, 0.3f);

    // The swap button asks for the next item.
    Script(Tap(5, 0, swap));
    int swaps = 0;
    for (int i = 0; i < 5; ++i) {
        host->Steps(1);
        swaps += dm->GetSwapAction();
    }
    EXPECT_EQ(swaps, 1);
}

TEST_F(TouchRun, UseThrowsTheToolAndInteractTripsWhileTheStickIsHeld) {
    Boot();
    ASSERT_NE(player, nullptr);
    // Walk up, then right onto the shovel, as the keyboard demo does.
    Script(Drag(1, 0, {0, 1}, 36) + Drag(1, 37, {1, 0}, 30));
    host->Steps(75);
    ASSERT_TRUE(player::progress::PlayerManager::Instance()->InventoryContainsItem(
        engine::Assets::Get<player::progress::ItemObject>("active_shovel")));
    Script(Tap(2, 0, use));
    host->Steps(4);
    EXPECT_TRUE(player->UsingTool()) << "the Use button throws";
    host->Steps(70);
    ASSERT_FALSE(player->UsingTool());

    // Two fingers: walking right with the stick while tapping Interact trips.
    Script(Drag(3, 0, {1, 0}, 40) + Tap(4, 10, interact));
    host->Steps(9);
    EXPECT_FALSE(player->GetTripping());
    host->Steps(6);
    EXPECT_TRUE(player->GetTripping()) << "the Interact button trips";
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_NEAR(dm->Move().x, 1.0f, 0.02f);
    host->Steps(30);
    EXPECT_FALSE(stick->IsHeld());
}

TEST_F(TouchRun, ControlsHideWithAPadOrWhileHiddenAndLetGo) {
    Boot();
    // A held stick while a popup hides the controls: it lets go, Move is zero.
    Script(Drag(1, 0, {0, -1}, 100));
    host->Steps(5);
    ASSERT_TRUE(stick->IsHeld());
    dm->SetViewTouchStick(false);
    EXPECT_LT(dm->touchStickCountEnable, 0);
    EXPECT_FALSE(stick->gameObject()->activeSelf());
    EXPECT_FALSE(stick->IsHeld());
    host->Steps(2);
    EXPECT_EQ(dm->Move(), (engine::Vec2{0, 0}));
    EXPECT_EQ(dm->GetGorbelActions()->Move.Value(), (engine::Vec2{0, 0})) << "released, not just masked";
    dm->SetViewTouchStick(true);
    host->Steps(1);
    EXPECT_TRUE(stick->gameObject()->activeSelf());
    EXPECT_FALSE(stick->IsHeld()) << "a finger already down does not grab the stick when it shows";

    // A pad plugged in hides them within the frame; unplugged they come back.
    Script(Line(0, "pad 0 added gamepad") + Line(3, "pad 0 removed"));
    host->Steps(1);
    EXPECT_TRUE(dm->IsHaveJoystick());
    EXPECT_FALSE(stick->gameObject()->activeSelf());
    EXPECT_FALSE(interact->gameObject()->activeSelf());
    EXPECT_FALSE(swap->gameObject()->activeSelf());
    host->Steps(4);
    EXPECT_FALSE(dm->IsHaveJoystick());
    EXPECT_TRUE(stick->gameObject()->activeSelf());
}

TEST_F(TouchRun, MainSceneHasThemWithThePicturesHookedUp) {
    Boot("Main");
    EXPECT_EQ(dm->touchButtonControlInteract.Get(),
              canvas->FindChild("Interact")->FindChild("Icon")->GetComponent<engine::ui::Image>());
    EXPECT_EQ(dm->touchButtonControlAttack.Get(),
              canvas->FindChild("Use")->FindChild("Icon")->GetComponent<engine::ui::Image>());
    EXPECT_TRUE(stick->gameObject()->activeSelf());
    // The scene unloads with a map change: the manager lets go of the old controls.
    engine::GameObject::Destroy(canvas);
    host->Steps(1);
    for (const auto& ref : dm->touchObjects) EXPECT_NE(ref.Get(), nullptr);
    EXPECT_EQ(dm->touchButtonControlAttack.Get(), nullptr);
}

}  // namespace
}  // namespace input::devices::touch_test
