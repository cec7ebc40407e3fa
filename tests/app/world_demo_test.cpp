// The world demo scene, booted the way the game host boots a scene: the
// walled room comes from its Tiled map, the pushed ball slides along the top
// wall through the trigger (which logs and bursts), the runner runs, the coin
// bobs, and a screenshot of frame 60 is written.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <unistd.h>

#include "app/demo/world_demo.h"
#include "app/host/game_host.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"

using namespace engine;

namespace {

TEST(WorldDemo, RunsFromDataAlone) {
    log::SetStderrEnabled(false);
    LogCapture logs;
    const std::string shot = (std::filesystem::temp_directory_path() /
                              ("sprout-world-demo-" + std::to_string(::getpid()) + ".png")).string();
    app::HostOptions o;
    o.headless = true;
    o.gameData = "data";
    o.dataDir = (std::filesystem::temp_directory_path() / ("sprout-world-" + std::to_string(::getpid()))).string();
    o.scene = "WorldDemo";
    o.frameTime = 1.0 / 60;
    o.screenshots.push_back({60, shot});
    app::GameHost host(o);
    ASSERT_TRUE(host.Boot());
    Scene* scene = host.runtime().ActiveScene();
    ASSERT_NE(scene, nullptr);
    for (const LogEntry& e : logs.Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;

    GameObject* room = scene->roots()[1]->FindChild("world_demo_room");
    ASSERT_NE(room, nullptr);
    GameObject* ball = room->FindChild("Objects/Ball");
    GameObject* runner = room->FindChild("Objects/Runner");
    GameObject* coin = room->FindChild("Objects/Coin");
    GameObject* confetti = room->FindChild("Objects/Confetti");
    ASSERT_TRUE(ball && runner && coin && confetti);
    auto* gate = room->FindChild("Objects/Gate")->GetComponent<app::WorldDemoTriggerLog>();
    ASSERT_NE(gate, nullptr);
    EXPECT_EQ(gate->burst.Get(), confetti->GetComponent<render::ParticleSystem>());

    const Vec3 coinStart = coin->transform().Position();
    const render::Sprite* firstPose = runner->GetComponent<render::SpriteRenderer>()->sprite;
    float topY = -100, coinTravel = 0;
    bool poseChanged = false, burst = false;
    for (int frame = 1; frame <= 120; ++frame) {
        host.Step();
        topY = std::max(topY, ball->transform().Position().y);
        poseChanged = poseChanged || runner->GetComponent<render::SpriteRenderer>()->sprite != firstPose;
        coinTravel = std::max(coinTravel, Vec2::Distance(coin->transform().Position().xy(), coinStart.xy()));
        burst = burst || confetti->GetComponent<render::ParticleSystem>()->IsAlive();
    }
    // The ball went up to the top wall (its face at y = -1, radius 0.45) and
    // slid right along it, through the gate.
    Vec2 p = ball->transform().Position().xy();
    EXPECT_NEAR(topY, -1.45f, 0.05f);
    EXPECT_NEAR(p.y, -1.45f, 0.05f);
    EXPECT_GT(p.x, 7.5f);
    EXPECT_TRUE(logs.Contains("gate: enter Ball"));
    EXPECT_TRUE(logs.Contains("gate: exit Ball"));
    EXPECT_EQ(gate->enters, 1);
    EXPECT_EQ(gate->exits, 1);
    EXPECT_TRUE(burst);
    EXPECT_TRUE(poseChanged);
    EXPECT_NEAR(coinTravel, 0.5f, 0.02f);  // up by its tween's offset and back
    EXPECT_TRUE(files::ReadBytes(shot).has_value());
    std::error_code ec;
    std::filesystem::remove(shot, ec);
    std::filesystem::remove_all(o.dataDir, ec);
    for (const LogEntry& e : logs.Entries()) EXPECT_NE(e.level, LogLevel::Error) << e.text;
}

}  // namespace
