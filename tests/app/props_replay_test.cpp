// The meadow's props, played from a replay file: starting from a save with one
// key and the cellar hatch already pried open, the player walks past the
// welcome sign (its bubble opens), opens the straw-hat chest, spends the key
// on the block before the hatch, climbs down into the cellar and back up its
// ladder.
//
// The replay (tests/fixtures/replays/props.txt) was recorded by a steering bot
// that presses the arrow keys and Z like a player would. When the meadow or
// the cellar change, record it again with
//
//   build/tests/app/test_app --gtest_also_run_disabled_tests --gtest_filter='*RecordPropsReplay*'
//
// PROPS_BOT_TRACE=N prints the bot's position every N frames.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "app/host/game_host.h"
#include "bot_host.h"
#include "core/hub/game_manager.h"
#include "current_map.h"
#include "engine/base/files.h"
#include "engine/object/game_object.h"
#include "key_bot.h"
#include "map_travel.h"
#include "played_replay.h"
#include "player/character/interaction_controller.h"
#include "player/character/player_controller.h"
#include "run_header.h"
#include "scene_search.h"
#include "temp_dir.h"
#include "world/props/blurb_controller.h"
#include "world/props/sign_controller.h"

namespace {

using engine::Vec2;
using engine::input::Key;

constexpr const char* kReplay = "tests/fixtures/replays/props.txt";
constexpr const char* kSave = "tests/fixtures/saves/props.save.txt";
constexpr std::uint32_t kSeed = 17;
constexpr int kMaxFrames = 60 * 60;
constexpr const char* kChestKey = "item_hat_straw_picked_up";
constexpr const char* kBlockKey = "key_block_meadow_cellar_opened";

class PropsBot : test_support::KeyBot {
public:
    explicit PropsBot(app::GameHost& host) : KeyBot(0.1f), host_(host) {}

    bool Step() {
        Decide();
        host_.Step();
        ++frame_;
        return !Finished() && frame_ < kMaxFrames;
    }
    bool Finished() const { return phase_ == Phase::Done; }
    bool SignRead() const { return signRead_; }
    int frame() const { return frame_; }
    int phase() const { return static_cast<int>(phase_); }

private:
    enum class Phase { Sign, Chest, CloseCard, ToBlock, Block, Hatch, Ladder, Back, Done };

    // The open interaction bubble is ready for a press.
    static bool BubbleReady() {
        auto* bubble = player::character::InteractionController::Instance();
        return bubble && bubble->ready;
    }
    // Walks to `to`, then presses interact once the bubble is ready; true once pressed.
    bool InteractAt(Vec2 at, Vec2 to) {
        if (!GoTo(at, to)) return false;
        if (!BubbleReady()) return false;
        if (++timer_ < 5) return false;
        Tap(Key::Z);
        timer_ = 0;
        return true;
    }

    void Decide() {
        auto* player = player::character::PlayerController::Connected();
        engine::Runtime& rt = host_.runtime();
        if (!player || !test_support::MainSettled(rt)) {
            Hold({});
            return;
        }
        const Vec2 at = player->transform().Position().xy();
        const std::string map = test_support::CurrentMapIndex();
        if (const char* trace = std::getenv("PROPS_BOT_TRACE"); trace && frame_ % std::max(1, std::atoi(trace)) == 0)
            std::printf("frame %d %s (%.2f, %.2f) phase %d popup %d\n", frame_, map.c_str(), at.x, at.y, phase(),
                        core::hub::GameManager::Instance()->GetCurrentPopup() != nullptr);
        switch (phase_) {
        case Phase::Sign:
            if (GoTo(at, {4.6f, -7.3f})) {
                engine::GameObject* sign = test_support::FindNamed(rt, "WelcomeSign");
                auto* controller = sign ? sign->GetComponent<world::props::SignController>() : nullptr;
                if (controller && controller->blurbController.Get()) signRead_ = true;
                if (++timer_ > 40) {
                    timer_ = 0;
                    phase_ = Phase::Chest;
                }
            }
            break;
        case Phase::Chest:
            if (InteractAt(at, {7.4f, -7.4f})) phase_ = Phase::CloseCard;
            break;
        case Phase::CloseCard: {
            Hold({});
            auto* game = core::hub::GameManager::Instance();
            const bool popup = game && game->GetCurrentPopup();
            if (popup) {
                // The card takes a press once its jingle is over; the pointer
                // press also counts while the card hides the touch controls.
                if (++timer_ > 200 && timer_ % 8 == 0) {
                    Tap(Key::Z);
                    Click();
                }
                quiet_ = 0;
            } else if (++quiet_ > 30) {
                timer_ = 0;
                phase_ = Phase::ToBlock;
            }
            break;
        }
        case Phase::ToBlock:
            if (GoTo(at, {8.5f, -9.4f})) phase_ = Phase::Block;
            break;
        case Phase::Block:
            Hold({Key::DownArrow});
            if (!test_support::FindNamed(rt, "CellarBlock")) phase_ = Phase::Hatch;
            break;
        case Phase::Hatch:
            if (map == "demo_cellar") {
                phase_ = Phase::Ladder;
                timer_ = 0;
            } else {
                InteractAt(at, {8.5f, -11.45f});
            }
            break;
        case Phase::Ladder:
            if (map == "demo_meadow") {
                phase_ = Phase::Back;
                timer_ = 0;
            } else {
                InteractAt(at, {3.5f, -12.0f});
            }
            break;
        case Phase::Back:
            Hold({});
            if (++timer_ > 60) phase_ = Phase::Done;
            break;
        case Phase::Done:
            Hold({});
            break;
        }
    }

    app::GameHost& host_;
    Phase phase_ = Phase::Sign;
    int frame_ = 0, timer_ = 0, quiet_ = 0;
    bool signRead_ = false;
};

// Re-records the replay (see the top of the file). Disabled: it rewrites a
// committed fixture.
TEST(PropsReplay, DISABLED_RecordPropsReplay) {
    test_support::TempDir dir;
    app::HostOptions o = test_support::BotHostOptions(dir.Path(), kSeed, "Main", kSave);
    o.recordFile = dir.File("props.txt");
    int frames = 0;
    {
        app::GameHost host(o);
        ASSERT_TRUE(host.Boot());
        PropsBot bot(host);
        while (bot.Step()) {
        }
        ASSERT_TRUE(bot.Finished()) << "stuck in phase " << bot.phase() << " at frame " << bot.frame() << ", map "
                                    << test_support::CurrentMapIndex();
        EXPECT_TRUE(bot.SignRead());
        EXPECT_TRUE(test_support::SaveFlag(kChestKey));
        EXPECT_TRUE(test_support::SaveFlag(kBlockKey));
        frames = bot.frame();
    }
    const std::string header = "# run: --scene Main --seed " + std::to_string(kSeed) + " --frames " +
                               std::to_string(frames + 30) + "\n# save: ../saves/props.save.txt\n";
    ASSERT_TRUE(test_support::InsertRunHeader(o.recordFile, header));
    const auto text = engine::files::ReadText(o.recordFile);
    ASSERT_TRUE(text.has_value());
    std::ofstream out(kReplay, std::ios::binary | std::ios::trunc);
    out << *text;
    ASSERT_TRUE(out.good());
    std::printf("wrote %s (%d frames)\n", kReplay, frames + 30);
}

// The replay leaves the chest emptied, the key spent on the block (and the
// key count at zero), and the player back in the meadow by the cellar ladder.
TEST(PropsReplay, OpensTheChestSpendsTheKeyAndClimbsBackOutOfTheCellar) {
    const test_support::PlayedReplay p(kReplay);
    ASSERT_TRUE(p.error.empty()) << p.error;
    EXPECT_EQ(p.options.saveText, kSave) << "the replay starts from its save";
    EXPECT_EQ(test_support::CurrentMapIndex(), "demo_meadow");
    auto* game = core::hub::GameManager::Instance();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(game->GetCurrentSpawnerIndex(), "cellar_meadow") << "it came back up the ladder";
    const std::string state = p.host->StateSummary();
    EXPECT_NE(state.find(std::string("\"") + kChestKey + "\" True"), std::string::npos) << state;
    EXPECT_NE(state.find(std::string("\"") + kBlockKey + "\" True"), std::string::npos) << state;
    EXPECT_NE(state.find("\"inventory_keys\" 0"), std::string::npos) << state;
    for (const std::string& e : p.Errors()) ADD_FAILURE() << e;
}

}  // namespace
