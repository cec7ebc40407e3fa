// The god onion: dormant until it is called, its introduction after the boss
// cutscene, the hover that follows the player, the forks from the player's
// far side, a hit ending the running attack, and the fall that records the
// final ending.
#include <cmath>
#include <string>
#include <vector>

#include "../bosses/boss_fixture.h"
#include "combat/final_bosses/god_onion_enemy_controller.h"
#include "combat/hazards/laser_controller.h"
#include "combat/hazards/radioactive_fork_controller.h"
#include "core/popups/popup_spawner_controller.h"
#include "core/seams/ui_cutscenes.h"
#include "core/seams/ui_dialogue.h"
#include "player/progress/player_manager.h"

namespace combat::final_bosses::test {
using combat::life::test::TestPlayer;
namespace {

// A camera that keeps its second focus, so the tests can see who holds it.
struct FocusCamera : core::seams::GameCamera {
    // Starts null and changes only through SetSecondaryFocus, so a null here means that nothing
    // has claimed the second focus yet.
    engine::GameObject* focus = nullptr;
    void Shake(float) override {}
    void RotShake(float) override {}
    void SetSecondaryFocus(engine::GameObject* f) override { focus = f; }
    engine::GameObject* GetSecondaryFocus() const override { return focus; }
};

using bosses::test::SaidLines;

// The boss cutscene stays up as a real popup until the test closes it.
struct BlockingCutscenes : core::seams::CutscenePopups {
    // SetUp fills this in before it connects the seam, because OpenBossCutscene uses it without a
    // null check.
    core::hub::GameManager* game = nullptr;
    std::vector<std::string> shown;
    // The popup kinds these tests do not need answer false and leave nothing in `shown`, so only
    // boss cutscenes are recorded.
    bool OpenCutscene(const engine::Template*, const std::string&) override { return false; }
    bool OpenBossCutscene(const engine::Template*, const std::string& cutscene, combat::life::EnemyBase*) override {
        // Recorded before the popup is made, so the name is listed even when CreatePopup returns
        // false.
        shown.push_back(cutscene);
        return game->CreatePopup(engine::Templates::Get("TestBlocker"), nullptr, nullptr, false);
    }
    bool OpenBoss(const engine::Template*, combat::life::EnemyBase*, const std::string&, const std::string&,
                  const engine::render::Sprite*) override {
        return false;
    }
    bool OpenGetItem(const engine::Template*, const player::progress::ItemObject*) override { return false; }
    bool OpenGetTrinket(const engine::Template*, const player::progress::TrinketObject*) override { return false; }
};

// Puts the real onion template into the boss test world with a recording camera, recorded dialogue
// and a cutscene that really blocks. Most tests go through AwakeOnion; those that watch the
// introduction itself use Onion and play the steps by hand.
class GodOnionTest : public bosses::test::BossFixture {
protected:
    void SetUp() override {
        BossFixture::SetUp();
        // OpenBossCutscene looks this template up by name, so it has to be registered before any
        // onion is called.
        Add(R"({"name": "TestBlocker", "components": [{"type": "PopupBase"}]})");
        core::base::Seam<core::seams::GameCamera>::Connect(&focusCamera);
        core::base::Seam<core::seams::DialoguePopups>::Connect(&lines);
        cutscenes.game = game;
        core::base::Seam<core::seams::CutscenePopups>::Connect(&cutscenes);
        // The listeners go in before the first onion exists: the first test expects one
        // reset_melon by the time Onion() returns, and a later listener would miss it.
        game->GetChannelEvent("god_ready").Add([this] { ++readyCalls; }, nullptr);
        game->GetChannelEvent("reset_melon").Add([this] { ++melonResets; }, nullptr);
        Populate({4, -3});
    }
    // The popup spawner and the player, again after each Leave().
    void Populate(engine::Vec2 playerAt) {
        engine::GameObject::Create("Popups")->AddComponent<core::popups::PopupSpawnerController>();
        player = Player(playerAt);
    }
    void TearDown() override {
        // The seams were given the addresses of members of this fixture, so they are disconnected
        // before the fixture goes away.
        core::base::Seam<core::seams::CutscenePopups>::Connect(nullptr);
        core::base::Seam<core::seams::DialoguePopups>::Connect(nullptr);
        BossFixture::TearDown();
    }
    // The real template under a parent at `at` (as its spawner holds it);
    // with `schedule` off the test raises the attacks itself.
    GodOnionEnemyController* Onion(engine::Vec2 at, bool schedule) {
        auto* spawner = engine::GameObject::Create("Spawner");
        // The onion is a child of this object, so its local position is an offset from `at`. Tests
        // that read LocalPosition must convert world positions: with the spawner at x 10, a player
        // at x 4 is at local x -6.
        spawner->transform().SetPosition({at.x, at.y, 0});
        engine::GameObject* go = engine::Instantiate(engine::Templates::Get("EnemyGodOnion"), spawner);
        auto* onion = go ? go->GetComponent<GodOnionEnemyController>() : nullptr;
        // Set before the first Step, so the long wait is in place before the onion's first frame
        // and its own schedule does not mix with attacks the test raises by hand.
        if (onion && !schedule) onion->startingCooldown = 1000;
        Step();
        return onion;
    }
    // Called, shown its cutscene (closed at once) and done talking.
    GodOnionEnemyController* AwakeOnion(engine::Vec2 at) {
        GodOnionEnemyController* onion = Onion(at, false);
        if (!onion) return nullptr;
        game->CallChannel("god_start");
        onion->AttackIntro();
        // The two Steps have different jobs: the first runs with the cutscene up, the second runs
        // after it has closed and is the frame in which the onion talks.
        Step();
        game->LosePopup();
        Step();
        return onion;
    }
    int Live(const char* name) const { return Count(name); }

    FocusCamera focusCamera;
    SaidLines lines;
    BlockingCutscenes cutscenes;
    TestPlayer* player = nullptr;
    // Nothing sets these back, not even a Leave() and Populate() in the middle of a test, so a
    // test that wants the calls of one stretch compares against a value it saved earlier.
    int readyCalls = 0, melonResets = 0;
};

// The onion keeps its own attack timing here (`schedule` is true), so its silence in the first
// loop comes from being dormant and not from a cooldown the test has stretched.
TEST_F(GodOnionTest, UntilItsCallItNeverAttacksNorHoldsTheCameraAndThenItFights) {
    GodOnionEnemyController* onion = Onion({0, 0}, true);
    ASSERT_NE(onion, nullptr);
    EXPECT_EQ(melonResets, 1) << "the melon holes are emptied for the fight";
    // 250 frames, each checked with ASSERT so that the test stops at the first frame that goes
    // wrong.
    for (int i = 0; i < 5 * 50; ++i) {
        Step();
        ASSERT_FALSE(onion->GetIntroduced());
        ASSERT_EQ(focusCamera.focus, nullptr) << "a dormant onion is not the camera's second focus";
    }
    EXPECT_TRUE(onion->GetInvulnerable());
    EXPECT_EQ(Live("RadioactiveFork") + Live("Laser") + Live("VomitBall"), 0);
    // A refused hit returns false, which shows that the invulnerability works and is not merely a
    // flag.
    EXPECT_FALSE(onion->TakeDamage("Player", 2, {}, true, true));

    game->CallChannel("god_start");
    int attacksSeen = 0;
    for (int i = 0; i < 12 * 50; ++i) {
        // Checked before each frame because the test does not know on which frame the scheduled
        // introduction opens its popup. Left open, the popup would hold the onion back from
        // talking.
        if (game->GetCurrentPopup()) game->LosePopup();  // the cutscene
        Step();
        // The peak is kept rather than the last count, since an attack may have come and gone
        // before the 600 frames are over.
        attacksSeen = std::max(attacksSeen, Live("RadioactiveFork") + Live("Laser") + Live("VomitBall"));
    }
    EXPECT_TRUE(onion->GetIntroduced());
    EXPECT_FALSE(onion->GetInvulnerable());
    EXPECT_GT(attacksSeen, 0) << "called, it attacks";
    EXPECT_EQ(focusCamera.focus, onion->gameObject()) << "once it talked it holds the camera";
}

TEST_F(GodOnionTest, ItSpeaksOnlyAfterItsCutsceneHasClosed) {
    GodOnionEnemyController* onion = Onion({0, 0}, false);
    ASSERT_NE(onion, nullptr);
    game->CallChannel("god_start");
    onion->AttackIntro();
    // Several frames pass with the popup open, so a line that was merely a frame late would still
    // be caught.
    Step(3);
    // Comparing the whole list also proves that the cutscene was opened exactly once; the spoken
    // line is checked the same way below.
    ASSERT_EQ(cutscenes.shown, (std::vector<std::string>{"cutscene_god_onion_intro"}));
    EXPECT_TRUE(lines.said.empty()) << "no line over the cutscene";
    EXPECT_FALSE(onion->talked);
    game->LosePopup();
    Step(3);
    EXPECT_EQ(lines.said, (std::vector<std::string>{"god_onion_intro"}));
    EXPECT_TRUE(onion->talked);
}

// The spawner is away from the origin on purpose. A mix-up of local and world coordinates would
// pass at {0, 0} but fails at {10, -2}, where local height 1.5 is world height -0.5.
TEST_F(GodOnionTest, ItHoversAtItsHeightAboveTheMiddleUntilItTalksThenDriftsAfterThePlayer) {
    GodOnionEnemyController* onion = Onion({10, -2}, false);
    ASSERT_NE(onion, nullptr);
    onion->targetY = 1.5f;
    // With a speed of 1 the share of the gap closed in each frame is simply dt.
    onion->SetSpeed(1);
    game->CallChannel("god_start");
    onion->AttackIntro();
    Step();
    // Introduced, its cutscene up: straight above its spawner, not following yet.
    EXPECT_FLOAT_EQ(onion->transform().LocalPosition().x, 0);
    EXPECT_FLOAT_EQ(onion->transform().LocalPosition().y, 1.5f);
    // The ready call belongs to following the player, so none may come while the cutscene is up.
    EXPECT_EQ(readyCalls, 0);
    game->LosePopup();
    Step();
    ASSERT_TRUE(onion->talked);
    // The player is 6 to the left of the spawner: each frame closes speed × dt of the gap.
    player->transform().SetPosition({4, -3, 0});
    const float dt = engine::Time::kFixedDeltaTime;
    // Position and ready count are both read after the talk, so whatever that frame already did is
    // not counted in the ten frames that follow.
    float x = onion->transform().LocalPosition().x;
    const int ready = readyCalls;
    for (int i = 0; i < 10; ++i) {
        Step();
        // The same step the onion should take, worked out separately. If dt were 0.02, x would go
        // from 0 to -0.12 and then to -0.2376: the steps shrink as the gap closes, so it does not
        // move at constant speed.
        x += (-6 - x) * dt;
        EXPECT_NEAR(onion->transform().LocalPosition().x, x, 1e-4f) << "frame " << i;
        EXPECT_FLOAT_EQ(onion->transform().LocalPosition().y, 1.5f);
    }
    EXPECT_EQ(readyCalls - ready, 10) << "it says it is ready on each such frame";
    // A speed of a whole frame or more lands on the player's x at once.
    onion->SetSpeed(1000);
    Step();
    // World x this time: local -6 plus the spawner's 10. The share of the gap has to be capped at
    // 1, or a speed of 1000 would throw the onion far past the player.
    EXPECT_NEAR(onion->transform().Position().x, 4, 1e-4f);
}

// The far side is the one away from the onion. With the onion at x 0 and an offset of 3, a player
// at -3 gets the fork at -6 and a player at 3 gets it at 6.
TEST_F(GodOnionTest, ForksComeOneAtATimeFromThePlayersFarSide) {
    struct Case {
        const char* what;
        float playerX;
        float side;  // -1: placed left of the player
    } cases[] = {{"player left of the onion", -3, -1}, {"player right of the onion", 3, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Each case starts in an emptied world, so a fork or onion of the case before cannot
        // affect it.
        Leave();
        Populate({c.playerX, -4});
        GodOnionEnemyController* onion = AwakeOnion({0, 0});
        ASSERT_NE(onion, nullptr);
        // The two parts are used differently: x is an exact distance to the side, while y is the
        // upper end of a range, so the fork may appear from 0 to 2 above the player.
        onion->forkOffsets = {3, 2};
        onion->forksToSpawn = 3;
        const engine::Vec3 at = player->transform().Position();
        onion->AttackFork();
        hazards::RadioactiveForkController* fork = onion->GetLastForkController();
        ASSERT_NE(fork, nullptr);
        const engine::Vec3 p = fork->transform().Position();
        EXPECT_FLOAT_EQ(p.x, at.x + c.side * 3);
        EXPECT_GE(p.y, at.y);
        EXPECT_LE(p.y, at.y + 2);
        EXPECT_FLOAT_EQ(fork->transform().LocalScale().x, onion->forkScale);
        // The next one waits for this one to fly.
        onion->AttackFork();
        // The second call came while the first fork was still waiting, so it must not have added
        // one.
        EXPECT_EQ(onion->amountOfForksSpawned, 1);
        int frames = 0;
        // The limit of 500 frames turns an attack that never finishes into a failed check below
        // instead of an endless loop.
        while (onion->amountOfForksSpawned < 3 && frames++ < 10 * 50) {
            onion->AttackFork();
            Step();
        }
        EXPECT_EQ(onion->amountOfForksSpawned, 3);
        EXPECT_FALSE(onion->GetForkAttackRunning());
        EXPECT_GT(onion->GetCooldown(), 0) << "the last fork starts the cooldown";
    }
}

TEST_F(GodOnionTest, AHitEndsTheRunningAttackAtOnce) {
    for (const char* attack : {"fork", "laser"}) {
        SCOPED_TRACE(attack);
        Leave();
        Populate({4, -3});
        GodOnionEnemyController* onion = AwakeOnion({0, 0});
        ASSERT_NE(onion, nullptr);
        // Made into a std::string so that the text is compared and not the two pointers.
        const bool fork = std::string(attack) == "fork";
        if (fork) {
            onion->AttackFork();
            ASSERT_TRUE(onion->GetForkAttackRunning());
        } else {
            onion->AttackLaser();
            ASSERT_NE(onion->GetCurrentLaserController(), nullptr);
        }
        // The hit has to land, or the checks after it would say nothing about interrupting an
        // attack. AwakeOnion has already taken the onion past its invulnerable stage.
        ASSERT_TRUE(onion->TakeDamage("Player", 1, {}, true, true));
        EXPECT_GT(onion->GetCooldown(), 0);
        if (fork) {
            EXPECT_FALSE(onion->GetForkAttackRunning());
            onion->AttackFork();  // the next fork attack counts from 0, after the last fork has flown
            EXPECT_EQ(onion->amountOfForksSpawned, 0);
        } else {
            // The laser gets one frame to disappear before it is counted.
            Step();
            EXPECT_EQ(Live("Laser"), 0) << "the laser is gone";
        }
    }
}

// Angles are in degrees, counter-clockwise from the positive x axis: a player to the right is 0,
// below is -90 and to the left is 180.
TEST_F(GodOnionTest, TheLaserPointsItsBeamAtThePlayer) {
    struct Case {
        engine::Vec2 player;
        float z;
    } cases[] = {{{6, 0}, 0}, {{0, -6}, -90}, {{-6, 0}, 180}};
    for (const Case& c : cases) {
        Leave();
        Populate(c.player);
        GodOnionEnemyController* onion = AwakeOnion({0, 0});
        ASSERT_NE(onion, nullptr);
        // Brings the onion level with its spawner at the origin, so the players to the left and
        // right are exactly sideways from it. Drifting towards them along x then leaves the angle
        // as it is.
        onion->targetY = 0;
        Step();
        onion->AttackLaser();
        hazards::LaserController* laser = onion->GetCurrentLaserController();
        ASSERT_NE(laser, nullptr);
        const float z = laser->transform().EulerAngles().z;
        // The same direction can be read as different numbers. The remainder folds the difference
        // into -180 to 180, so 270 against -90 differs by 360 and counts as 0.
        EXPECT_NEAR(std::remainder(z - c.z, 360.0f), 0, 0.5f) << "to (" << c.player.x << ", " << c.player.y << ")";
    }
}

TEST_F(GodOnionTest, BeatenItFallsSpinningRecordsTheFinalEndingAndStartsTheEnding) {
    GodOnionEnemyController* onion = AwakeOnion({0, 0});
    ASSERT_NE(onion, nullptr);
    // Round values for the half second measured below: 2 units per second gives a drop of 1, and
    // 90 degrees per second gives a turn of 45.
    onion->fallingSpeed = 2;
    onion->fallingSpinSpeed = 90;
    ASSERT_TRUE(onion->TakeDamage("Player", 999, {}, true, true));
    Seconds(0.6f);  // the hit-stun ends in death
    ASSERT_TRUE(onion->GetDead());
    // The ending is checked both in the running progress and in the save flag, since either could
    // be set without the other.
    EXPECT_TRUE(progress->WasFinalBeat());
    EXPECT_TRUE(SaveFlag("completed_final"));
    EXPECT_EQ(Live("GodOnionGameEnder"), 1);
    // The starting point is read only now because part of the 0.6 seconds may already have gone
    // into falling, so only the change from here on is predictable.
    const engine::Vec3 from = onion->transform().LocalPosition();
    const float spin = onion->transform().LocalEulerAngles().z;
    Seconds(0.5f);
    ASSERT_NE(onion, nullptr);
    EXPECT_NEAR(onion->transform().LocalPosition().y, from.y - 1, 0.05f);
    EXPECT_NEAR(onion->transform().LocalEulerAngles().z, spin + 45, 1);
    EXPECT_FLOAT_EQ(onion->transform().LocalPosition().x, from.x) << "it falls straight down";
}

}  // namespace
}  // namespace combat::final_bosses::test
