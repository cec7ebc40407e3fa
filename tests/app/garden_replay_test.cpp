// The crop garden, played from a replay file: starting from a save with the
// watering can, the boots and the gloves, the player walks from the meadow
// through the grove's upper east doorway into the garden, grows a melon and
// pushes it into the hole, burns the bramble with a flame crop, grows the
// teleporter pair and crosses the river with it, then grows the bomb and
// kicks it at the bomb door.
//
// The replay (tests/fixtures/replays/garden.txt) was recorded by a steering
// bot that presses arrow keys and X like a player would. When the garden
// changes, record it again with
//
//   build/tests/app/test_app --gtest_also_run_disabled_tests --gtest_filter='*RecordGardenReplay*'
//
// which writes the file anew (with its header lines) and checks the puzzle was
// solved; GARDEN_BOT_TRACE=N prints the bot's position every N frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "app/host/options.h"
#include "app/host/replay_header.h"
#include "bot_host.h"
#include "core/seams/core_maps.h"
#include "current_map.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/input/raw_event.h"
#include "engine/object/game_object.h"
#include "garden_route.h"
#include "persistence/save/read_write_save_manager.h"
#include "played_replay.h"
#include "player/character/player_controller.h"
#include "player/crops/bomb_crop_controller.h"
#include "run_header.h"
#include "scene_search.h"
#include "temp_dir.h"

namespace {

using engine::GameObject;
using engine::Vec2;
using engine::input::Key;
using test_support::FindNamed;

constexpr const char* kReplay = "tests/fixtures/replays/garden.txt";
constexpr const char* kSave = "tests/fixtures/saves/garden.save.txt";
constexpr int kMaxFrames = 60 * 120;
constexpr const char* kHoleKey = "hole_demo_garden_12.5_-7.5_filled";
constexpr const char* kMelonKey = "plant_garden_melon_grown";  // the melon spot grows once per save
constexpr const char* kDoorKey = "door_garden_orchard";  // the bomb door, blown open

app::HostOptions GardenOptions(const std::string& dataDir) { return test_support::BotHostOptions(dataDir, 11, "Main", kSave); }

// One step of the plan in the garden: walk to `to` (through `via` first when
// set), then use the watering can (X) and wait, or just wait.
struct Task {
    Vec2 via;
    Vec2 to;
    bool useCan;
    int wait;  // frames after arriving (and using the can)
    bool viaSet = false;
    float doneAboveY = 1e9f;  // a teleport: done once the player is north of this
};
Task Walk(Vec2 to, bool useCan, int wait) { return {{}, to, useCan, wait, false}; }
Task WalkVia(Vec2 via, Vec2 to, bool useCan, int wait) { return {via, to, useCan, wait, true}; }
Task Teleport(Vec2 into, float doneAboveY) { return {{}, into, false, 30, false, doneAboveY}; }

// The garden's plan (world positions; the map's tile (c, r) is at (c + 0.5, -(r + 0.5))).
const std::vector<Task> kGarden = {
    Walk({7.1f, -7.5f}, true, 90),                      // water the melon spot from its west side
    Walk({15.3f, -7.5f}, true, 300),                    // push the melon into the hole; water the flame spot; the bramble burns
    WalkVia({18.5f, -7.7f}, {19.5f, -9.1f}, true, 20),  // water the southern teleporter spot from above
    WalkVia({20.5f, -8.6f}, {20.5f, -7.65f}, true, 90), // water the northern one across the river
    Teleport({19.5f, -10.6f}, -6.5f),                   // step into the southern crop: over the river
    // Water the bomb spot from its west side (a tool thrown north would fly
    // into the door's passage), then stand south of it for the kick.
    Walk({18.8f, -5.0f}, false, 0),
    Walk({18.8f, -3.5f}, false, 0),
    Walk({19.2f, -3.5f}, true, 90),
    Walk({19.2f, -5.0f}, false, 0),
    Walk({20.5f, -5.0f}, false, 10),
};

class GardenBot : test_support::GardenRouteBot {
public:
    explicit GardenBot(app::GameHost& host) : GardenRouteBot(0.1f), host_(host) {}

    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return !Finished() && frame_ < kMaxFrames;
    }
    bool Finished() const { return done_ && waited_ > 90; }
    int frame() const { return frame_; }
    size_t task() const { return next_; }

private:
    enum class Phase { Via, Walk, Use, Wait, Kick, Retreat };

    void Decide() {
        auto* player = player::character::PlayerController::Connected();
        if (!player || core::seams::IsSceneLoading()) {
            Hold({});
            return;
        }
        const Vec2 at = player->transform().Position().xy();
        const std::string map = test_support::CurrentMapIndex();
        if (std::getenv("GARDEN_BOT_TRACE") && frame_ % std::atoi(std::getenv("GARDEN_BOT_TRACE")) == 0)
            std::printf("frame %d %s (%.2f, %.2f) task %zu phase %d hp %d\n", frame_, map.c_str(), at.x, at.y, next_,
                        static_cast<int>(phase_), player->CurrentHealth());
        if (WalkToGarden(host_.runtime(), map, at)) return;
        if (map != "demo_garden") {
            Hold({});
            return;
        }
        if (done_) {
            Hold({});
            ++waited_;
            return;
        }
        if (next_ >= kGarden.size()) {
            Bomb(at);
            return;
        }
        const Task& task = kGarden[next_];
        switch (phase_) {
        case Phase::Via:
            if (!task.viaSet || GoTo(at, task.via)) phase_ = Phase::Walk;
            break;
        case Phase::Walk:
            if (at.y > task.doneAboveY) {
                Hold({});
                phase_ = Phase::Wait;
                timer_ = 0;
            } else if (GoTo(at, task.to)) {
                phase_ = task.useCan ? Phase::Use : Phase::Wait;
                timer_ = 0;
            }
            break;
        case Phase::Use:
            Hold({});
            if (++timer_ == 8) {
                Tap(Key::X);
                phase_ = Phase::Wait;
                timer_ = 0;
            }
            break;
        case Phase::Wait:
            Hold({});
            if (++timer_ > task.wait) {
                ++next_;
                phase_ = Phase::Via;
                timer_ = 0;
            }
            break;
        default:
            break;
        }
    }

    // North into the bomb until it is kicked, then back out of the blast.
    void Bomb(Vec2 at) {
        GameObject* bomb = FindNamed(host_.runtime(), "CropBomb");
        auto* controller = bomb ? bomb->GetComponent<player::crops::BombCropController>() : nullptr;
        if (phase_ != Phase::Retreat && controller && controller->triggered) phase_ = Phase::Retreat;
        if (phase_ == Phase::Retreat) {
            GoTo(at, {19.2f, -4.4f});  // out of the blast, clear of the crop back over the river
            if (test_support::SaveFlag(kMelonKey) && test_support::SaveFlag(kDoorKey) && ++timer_ > 120) done_ = true;
            return;
        }
        GoTo(at, {20.5f, -1.5f});
        if (!bomb && test_support::SaveFlag(kDoorKey)) phase_ = Phase::Retreat;
    }

    app::GameHost& host_;
    size_t next_ = 0;
    Phase phase_ = Phase::Via;
    int frame_ = 0, timer_ = 0, waited_ = 0;
    bool done_ = false;
};

// Re-records the replay (see the top of the file). Disabled: it rewrites a
// committed fixture.
TEST(GardenReplay, DISABLED_RecordGardenReplay) {
    test_support::TempDir dir;
    app::HostOptions o = GardenOptions(dir.Path());
    o.recordFile = dir.File("garden.txt");
    {
        app::GameHost host(o);
        ASSERT_TRUE(host.Boot());
        GardenBot bot(host);
        while (bot.Step()) {
        }
        EXPECT_TRUE(bot.Finished()) << "stuck at task " << bot.task() << " at frame " << bot.frame() << ", map "
                                    << test_support::CurrentMapIndex();
        EXPECT_TRUE(test_support::SaveFlag(kHoleKey));
        EXPECT_TRUE(test_support::SaveFlag(kMelonKey));
        EXPECT_TRUE(test_support::SaveFlag(kDoorKey));
        std::printf("recorded %d frames\n", bot.frame());
    }
    // The recording with the run's header in front.
    const auto recorded = engine::files::ReadText(o.recordFile);
    ASSERT_TRUE(recorded.has_value());
    std::string body = *recorded;
    if (body.rfind("# sprout input v1\n", 0) == 0) body = body.substr(18);
    int frames = 0;
    for (size_t at = 0; at < body.size();) {
        const size_t nl = body.find('\n', at);
        const std::string line = body.substr(at, nl == std::string::npos ? std::string::npos : nl - at);
        if (!line.empty() && line[0] != '#') frames = std::max(frames, std::atoi(line.c_str()));
        at = nl == std::string::npos ? body.size() : nl + 1;
    }
    const std::string header = "# sprout input v1\n# run: --scene Main --seed 11 --frames " + std::to_string(frames + 120) +
                               "\n# save: ../saves/garden.save.txt\n";
    std::ofstream out(kReplay, std::ios::binary | std::ios::trunc);
    out << header << body;
    ASSERT_TRUE(out.good());
    std::printf("wrote %s (%d frames)\n", kReplay, frames + 120);
}

// The replay solves the garden: the hole is filled (which used up the
// grow-once melon) and the bomb door blown open.
TEST(GardenReplay, GrowsTheCropsAndSolvesTheGarden) {
    const test_support::PlayedReplay p(kReplay);
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.saveText, kSave) << "the replay starts from its save";
    ASSERT_EQ(test_support::CurrentMapIndex(), "demo_garden") << "the replay no longer ends in the garden: record it again";
    const std::string state = p.host->StateSummary();
    EXPECT_NE(state.find(std::string("\"") + kHoleKey + "\" True"), std::string::npos) << state;
    EXPECT_NE(state.find(std::string("\"") + kMelonKey + "\" True"), std::string::npos) << state;
    EXPECT_NE(state.find(std::string("\"") + kDoorKey + "\" True"), std::string::npos) << state;
    for (const std::string& e : p.Errors()) ADD_FAILURE() << e;
}

}  // namespace
