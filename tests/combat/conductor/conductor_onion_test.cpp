// The conductor onion: where its teleports land, the dash and shuriken
// patterns, its introductions and its fake-out defeat.
#include <algorithm>
#include <cstdint>
#include <string>
#include <vector>

#include "../bosses/boss_fixture.h"
#include "combat/conductor/conductor_onion_enemy_controller.h"
#include "core/seams/ui_dialogue.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/time/random.h"
#include "train/run/conductor_teleport_point_controller.h"

namespace combat::conductor::test {
using train::run::ConductorTeleportPointController;
namespace {

using bosses::test::SaidLines;

// The fixture connects a recorder for spoken lines, a camera and a player at the origin. Tests
// drive the onion by calling its attack methods by hand, one call and one Step per frame, and read
// its state between the two.
class ConductorTest : public bosses::test::BossFixture {
protected:
    void SetUp() override {
        BossFixture::SetUp();
        // The seam holds a pointer to a member of this fixture, so TearDown has to disconnect it
        // before the fixture goes away.
        core::base::Seam<core::seams::DialoguePopups>::Connect(&lines);
        engine::GameObject::Create("Camera")->AddComponent<engine::render::Camera>()->orthographicSize = 5;
        player = Player({0, 0});
    }
    void TearDown() override {
        core::base::Seam<core::seams::DialoguePopups>::Connect(nullptr);
        BossFixture::TearDown();
    }
    // Needs the player that SetUp makes. With a safe distance of 2 and the player at the origin, a
    // point at (-6, 0) is clear, while one at (0.5, 0) is only half a unit off and blocked.
    ConductorTeleportPointController* Point(engine::Vec2 at) {
        auto* go = engine::GameObject::Create("Point");
        go->transform().SetPosition({at.x, at.y, 0});
        auto* p = go->AddComponent<ConductorTeleportPointController>();
        p->safePlayerDistance = 2;
        p->playerObject = player->gameObject();
        return p;
    }
    // The real template, without its sword (the tests watch the pattern, not the blade).
    ConductorOnionEnemyController* Onion(engine::Vec2 at = {5, 0}) {
        // A template that cannot be made or lacks the controller gives null, which is why callers
        // assert on the result before using it.
        engine::GameObject* go = Make("EnemyConductorOnion", at);
        auto* onion = go ? go->GetComponent<ConductorOnionEnemyController>() : nullptr;
        // Cleared before the first Step, so the onion never runs a frame with the real sword. A
        // test that wants a blade must set its own prefab after this returns.
        if (onion) onion->toolPrefab = nullptr;
        Step();
        return onion;
    }
    static engine::Vec2 At(const engine::Component* c) { return c->transform().Position().xy(); }

    SaidLines lines;
    combat::life::test::TestPlayer* player = nullptr;
};

TEST_F(ConductorTest, ATeleportNeverRepeatsAPointUnlessItIsTheOnlyClearOneAndFailsInPlace) {
    auto* a = Point({-6, 0});
    auto* b = Point({6, 0});
    auto* near = Point({0.5f, 0});  // within the player's safe distance
    auto* onion = Onion();
    ASSERT_NE(onion, nullptr);
    // With two clear points, never repeating means alternating. If picks were even and
    // independent, twenty rounds without a repeat would come up less than once in half a million
    // runs, so a lost rule shows here.
    for (int i = 0; i < 20; ++i) {
        const auto* before = onion->GetLastPoint();
        ASSERT_TRUE(onion->TeleportToRandomPoint());
        EXPECT_NE(onion->GetLastPoint(), before) << "the same point twice in a row";
        EXPECT_NE(onion->GetLastPoint(), near) << "a point beside the player";
        EXPECT_EQ(At(onion), At(onion->GetLastPoint()));
    }
    // Only one clear point left: it may be used again and again.
    b->transform().SetPosition({0, 0.5f, 0});
    // Now b is half a unit from the player and only a is clear. The first call may still come from
    // b, but the second has to pick a while a is already the last point.
    ASSERT_TRUE(onion->TeleportToRandomPoint());
    ASSERT_TRUE(onion->TeleportToRandomPoint());
    EXPECT_EQ(onion->GetLastPoint(), a);
    // None clear: it stays where it stands and forgets its last point.
    a->transform().SetPosition({0.5f, 0.5f, 0});
    // The onion stands on a's old spot, (-6, 0), while a itself has moved to about 0.7 from the
    // player. The unchanged position shows that it neither follows the moved point nor goes
    // elsewhere.
    const engine::Vec2 stood = At(onion);
    EXPECT_FALSE(onion->TeleportToRandomPoint());
    EXPECT_EQ(At(onion), stood);
    EXPECT_EQ(onion->GetLastPoint(), nullptr);
}

TEST_F(ConductorTest, WithoutAClearPointTheTeleportRunWaitsOutOfTheCarAndRetries) {
    Point({0.5f, 0});
    auto* onion = Onion();
    ASSERT_NE(onion, nullptr);
    // A short wait lets the 40 frames below cover several failed retries, and the position is
    // checked on each frame so that a retry cannot flash the onion back into the car.
    onion->teleportTime = 0.2f;
    for (int i = 0; i < 40; ++i) {
        onion->AttackTeleportRun();
        Step();
        EXPECT_EQ(At(onion), (engine::Vec2{0, 999})) << "frame " << i;
        EXPECT_FALSE(onion->teleported);
    }
    // The player moves off: the next retry lands on the point.
    player->transform().SetPosition({-6, 0, 0});
    // The player is now 6.5 from the point, which makes it clear. The move can fall anywhere
    // within a wait, so the loop allows some frames until the next retry comes round.
    for (int i = 0; i < 15 && !onion->teleported; ++i) {
        onion->AttackTeleportRun();
        Step();
    }
    EXPECT_TRUE(onion->teleported);
    EXPECT_EQ(At(onion), (engine::Vec2{0.5f, 0}));
}

TEST_F(ConductorTest, ADashLastsAWaitAndOneCrossingPerDashUntouchableThroughout) {
    // This point lies off the player's row, so ending at y = 3 cannot be mistaken for the end of
    // the last crossing at y = 0.
    Point({-6, 3});
    auto* onion = Onion();
    ASSERT_NE(onion, nullptr);
    onion->dashTime = 0.2f;
    onion->dashesPerAttack = 3;
    onion->dashDistance = 4;
    const engine::physics::Collider* collider = onion->GetComponent<engine::physics::Collider>();
    // The first call only starts the attack; the later calls in the loop carry it through its wait
    // and its crossings.
    onion->AttackDash();
    ASSERT_TRUE(onion->GetDashing());
    EXPECT_TRUE(onion->GetInvincible());
    EXPECT_TRUE(collider->isTrigger());
    EXPECT_EQ(At(onion), (engine::Vec2{0, 999})) << "the first period passes out of the car";
    const int hp = onion->GetCurrentHealth();
    int frames = 0;
    std::vector<float> starts;
    while (onion->GetDashing() && frames < 200) {
        const int left = onion->dashesLeft;
        onion->AttackDash();
        // A drop in dashesLeft marks the call that begins a crossing. The position is read before
        // Step moves the onion, so it is the exact starting spot.
        if (onion->dashesLeft != left) {
            starts.push_back(At(onion).x - player->transform().Position().x);
            EXPECT_EQ(At(onion).y, player->transform().Position().y) << "a crossing runs along the player's row";
            EXPECT_FALSE(onion->TakeDamage("Player", 1, {}, true, true)) << "hit while dashing";
        }
        Step();
        ++frames;
    }
    EXPECT_FALSE(onion->GetDashing());
    // One waiting period and three crossings of 0.2 seconds make 0.8 seconds in all.
    EXPECT_NEAR(frames * engine::Time::kFixedDeltaTime, 4 * onion->dashTime, 0.1f) << "the start and each crossing take no frame of their own";
    ASSERT_EQ(starts.size(), 3u);
    // The side is read after the attack, yet it must fit all three starts, so every crossing
    // begins on the same side, 4 units from the player.
    for (float s : starts) EXPECT_FLOAT_EQ(s, onion->dashSide * onion->dashDistance);
    EXPECT_EQ(onion->GetCurrentHealth(), hp);
    EXPECT_FALSE(onion->GetInvincible());
    EXPECT_FALSE(collider->isTrigger());
    EXPECT_EQ(At(onion), (engine::Vec2{-6, 3})) << "it ends on a teleport point";
    EXPECT_GT(onion->GetCooldown(), 0);
}

TEST_F(ConductorTest, TheShurikenAttackThrowsFromAFreshPointEachTime) {
    // All three points are 6 units from the player, so ruling out the last one still leaves two to
    // choose from.
    Point({-6, 0});
    Point({6, 0});
    Point({0, 6});
    auto* onion = Onion();
    ASSERT_NE(onion, nullptr);
    onion->shurikens = 3;
    onion->shurikenTime = 0.1f;
    std::vector<const ConductorTeleportPointController*> thrownFrom;
    int frames = 0;
    int stars = 0;
    onion->AttackShuriken();
    // The teleported flag doubles as the sign that the attack is under way: the first call sets it
    // and the end of the attack clears it.
    while (onion->teleported && frames < 200) {
        const int left = onion->shurikensLeft;
        onion->AttackShuriken();
        if (onion->shurikensLeft != left) thrownFrom.push_back(onion->GetLastPoint());
        Step();
        ++frames;
        // Stars may be gone before the attack ends, so the highest count seen is kept rather than
        // the final one.
        stars = std::max(stars, Count("Shuriken"));
    }
    ASSERT_EQ(thrownFrom.size(), 3u);
    EXPECT_NE(thrownFrom[0], thrownFrom[1]);
    EXPECT_NE(thrownFrom[1], thrownFrom[2]);
    EXPECT_GE(stars, 1);
    EXPECT_GT(onion->GetCooldown(), 0);
}

TEST_F(ConductorTest, ItRunsInWindsUpWithoutTurningAndSwingsOnceThenRestsStunResistantMeanwhile) {
    // A plain template takes the sword's place, and its name lets Count find the swing among the
    // root objects.
    Add(R"({"name": "TestSword", "components": [{"type": "TestTool"}]})");
    auto* onion = Onion({4, 0});
    ASSERT_NE(onion, nullptr);
    onion->toolPrefab = engine::Templates::Get("TestSword");
    onion->toolDistance = 1.5f;
    onion->toolDelayTime = 0.3f;
    // Set by hand to skip the vanishing stage, and so that the check at the end can see the attack
    // clear it.
    onion->teleported = true;
    Step(2);  // it has found the player and aims at it
    // Out of reach: it runs at the player.
    onion->AttackRun();
    EXPECT_TRUE(onion->GetStunResistant());
    EXPECT_LT(onion->input.x, 0);
    EXPECT_FALSE(onion->stopAiming);
    // In reach: the wind-up holds its aim even when the player steps round it.
    onion->transform().SetPosition({1, 0, 0});
    // At x = 1 the player is within the reach of 1.5. The player then steps to x = 2, where a
    // fresh aim would point right, so a negative aim proves that it is held.
    onion->AttackRun();
    EXPECT_TRUE(onion->stopAiming);
    player->transform().SetPosition({2, 0, 0});
    Step();
    EXPECT_LT(onion->aim.x, 0) << "no turning during the wind-up";
    // Starts at 1 because the Step above already used up a frame of the wind-up.
    int frames = 1;
    while (onion->stopAiming && frames < 100) {
        onion->AttackRun();
        ++frames;
        Step();
    }
    EXPECT_NEAR(frames * engine::Time::kFixedDeltaTime, onion->toolDelayTime, 0.05f);
    EXPECT_EQ(Count("TestSword"), 1) << "one swing";
    EXPECT_FALSE(onion->teleported) << "the next teleport-and-run vanishes again";
    EXPECT_FALSE(onion->GetStunResistant());
}

TEST_F(ConductorTest, TheFirstMeetingHasItsOwnLinesAndLaterOnesPickAtRandom) {
    struct Case {
        bool beatenBefore;
        bool firstTime;
    } cases[] = {{false, true}, {true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.beatenBefore ? "met again" : "first meeting");
        store->SetData("completed_train", c.beatenBefore, false);
        lines.said.clear();
        auto* onion = Onion();
        ASSERT_NE(onion, nullptr);
        onion->AttackIntro();
        // The second call must not speak again: the onion counts as introduced after it, with a
        // single line on record.
        onion->AttackIntro();
        EXPECT_TRUE(onion->GetIntroduced());
        EXPECT_EQ(onion->firstTime, c.firstTime);
        ASSERT_EQ(lines.said.size(), 1u);
        if (c.firstTime) {
            EXPECT_EQ(lines.said[0], "conductor_onion_intro_first");
        }
        // Defeat is a fake-out: one health point, a parting line, the train beaten.
        store->SetData("completed_train", false, false);
        // The key was cleared just above, so the true value read next comes from Die and not from
        // the setup of the second case.
        onion->Die();
        EXPECT_TRUE(store->GetData("completed_train", false, false));
        onion->BossDeathFakeout();
        EXPECT_EQ(onion->GetCurrentHealth(), 1);
        EXPECT_TRUE(onion->GetInvulnerable());
        ASSERT_EQ(lines.said.size(), 2u);
        if (c.firstTime) {
            EXPECT_EQ(lines.said[1], "conductor_onion_die_first");
        }
        EXPECT_TRUE(onion->GetJumpingAway());
        // The reference reads null once the object is destroyed, so it can be asked about safely
        // after the onion has gone.
        engine::Ref<engine::GameObject> gone = onion->gameObject();
        const float startY = At(onion).y;
        Seconds(onion->jumpDelay + 0.2f);
        ASSERT_TRUE(gone.Get()) << "still in view";
        EXPECT_FALSE(onion->GetComponent<engine::physics::Collider>()->enabled());
        EXPECT_GT(At(onion).y, startY) << "it jumps up and away";
        Seconds(10);
        EXPECT_FALSE(gone.Get()) << "gone once off screen";
    }
}

TEST_F(ConductorTest, LaterMeetingsDrawEveryLineAndEmptyListsSayNothing) {
    store->SetData("completed_train", true, false);
    std::vector<std::string> heard;
    for (int seed = 0; seed < 40; ++seed) {
        // Fixed seeds make the draws repeatable. If the three lines are equally likely, missing a
        // given one in 40 draws has odds of (2/3)^40, about one in ten million.
        engine::Random::Shared().InitState(static_cast<std::uint32_t>(seed));
        lines.said.clear();
        auto* onion = Onion();
        onion->AttackIntro();
        ASSERT_EQ(lines.said.size(), 1u);
        if (std::find(heard.begin(), heard.end(), lines.said[0]) == heard.end()) heard.push_back(lines.said[0]);
        engine::GameObject::Destroy(onion->gameObject());
    }
    EXPECT_EQ(heard.size(), 3u) << "every introduction is drawn, the first one too";

    lines.said.clear();
    auto* quiet = Onion();
    // With nothing to say, the onion must still finish its introduction and still jump away. The
    // sequence may not depend on a line having been spoken.
    quiet->introDialogues.clear();
    quiet->dieDialogues.clear();
    quiet->AttackIntro();
    quiet->AttackIntro();
    EXPECT_TRUE(quiet->GetIntroduced());
    quiet->BossDeathFakeout();
    EXPECT_TRUE(lines.said.empty());
    EXPECT_TRUE(quiet->GetJumpingAway());
}

}  // namespace
}  // namespace combat::conductor::test
