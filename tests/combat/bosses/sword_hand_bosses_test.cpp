// The dark gorbel boy (wind-up swing, trip, a hit ending the trip, always
// killable, its achievement) and Liz (chase and swing, her hands and what
// they cost her).
#include "boss_fixture.h"
#include "combat/bosses/dark_gorbel_boy_enemy_controller.h"
#include "combat/bosses/fist_hand_controller.h"
#include "combat/bosses/liz_enemy_controller.h"
#include "combat/bosses/pull_hand_controller.h"
#include "core/seams/platform_achievements.h"

namespace combat::bosses::test {
using namespace combat::life;
using namespace combat::life::test;
namespace {

// Keeps each report in order, duplicates included, so that a second unlock of the same achievement
// would show.
struct RecordingAchievements : core::seams::AchievementReporter {
    std::vector<std::string> unlocked;
    void UnlockAchievement(const std::string& index) override { unlocked.push_back(index); }
};

// Bosses get a tool that records its swing and an attack list chosen by the test. With an empty
// list no attack starts by itself and the test calls the methods; with one method listed, the
// schedule runs it.
class SwordHandBossTest : public BossFixture {
protected:
    void SetUp() override {
        BossFixture::SetUp();
        engine::Templates::Add("TestSwordTool", {{"name", "Tool"}, {"components", {{{"type", "TestTool"}}}}});
        core::base::Seam<core::seams::AchievementReporter>::Connect(&achievements);
    }
    // The reporter is a member of this fixture, so the seam must let go of it before the fixture
    // is destroyed, or it would keep a dangling pointer.
    void TearDown() override {
        core::base::Seam<core::seams::AchievementReporter>::Connect(nullptr);
        BossFixture::TearDown();
    }
    // The boss from its game template, holding a recording tool, with only
    // the given attacks and its introduction already over.
    template <class C>
    C* Boss(const char* name, engine::Vec2 at, std::vector<void (C::*)()> attackMethods) {
        engine::GameObject* go = Make(name, at);
        if (!go) return nullptr;
        C* boss = go->GetComponent<C>();
        boss->toolPrefab = engine::Templates::Get("TestSwordTool");
        // The template's own attacks are dropped, so that a random choice among them cannot
        // disturb a test.
        boss->attacks.clear();
        for (auto method : attackMethods) {
            EnemyBase::Attack a;
            // The raw pointer is enough, as the listener is stored in the boss's own attack list
            // and goes with it.
            a.OnAttack.AddListener([boss, method] { (boss->*method)(); });
            a.Cooldown = 0.5f;
            boss->attacks.push_back(std::move(a));
        }
        boss->startingCooldown = 0;
        boss->Introduced();
        Step();
        // Waits at most 100 steps, 2 s at 50 Hz. Afterwards a listed attack can start within a few
        // steps, which the tests with a schedule rely on.
        for (int i = 0; i < 100 && boss->GetCooldown() > 0; ++i) Step();  // the starting cooldown
        return boss;
    }
    static engine::Vec2 Velocity(const LifeBase* life) {
        return life->gameObject()->GetComponent<engine::physics::Rigidbody2D>()->velocity();
    }
    static void Put(LifeBase* life, engine::Vec2 at) { life->transform().SetPosition({at.x, at.y, 0}); }
    RecordingAchievements achievements;
};

// --- the dark gorbel boy ---

TEST_F(SwordHandBossTest, ATripLastsWhileItsTimerIsAboveTheMovementMinimum) {
    struct Case {
        float cooldown, allowMovementMin;
        int framesTripping;  // frames after the trip starts that it is still on
    };
    for (const Case c : {Case{1, 1, 0}, Case{1, 0.51f, 24}, Case{1, 0.01f, 49}}) {
        SCOPED_TRACE(testing::Message() << "cooldown " << c.cooldown << " min " << c.allowMovementMin);
        Leave();
        Player({4, 0});
        auto* boy = Boss<DarkGorbelBoyEnemyController>("EnemyDarkGorbelBoy", {0, 0}, {});
        ASSERT_NE(boy, nullptr);
        boy->tripCooldown = c.cooldown;
        boy->tripTimerAllowMovementMin = c.allowMovementMin;
        boy->aim = {1, 0, 0};
        boy->AttackTrip();
        EXPECT_TRUE(boy->GetTripping());
        Step();
        EXPECT_GT(Velocity(boy).x, 0) << "the trip pushes along the aim";
        int frames = 0;
        // The limit of 200 frames lets a trip that never ends fail the comparison instead of
        // hanging the test.
        while (boy->GetTripping() && frames < 200) {
            ++frames;
            Step();
        }
        EXPECT_EQ(frames, c.framesTripping);
    }
}

// While the timer runs, a second call must leave it untouched. A hit sets it to zero at once, but
// the tripping flag drops only on the next step.
TEST_F(SwordHandBossTest, AHitEndsATripAtOnceAndAnotherTripWaitsForTheTimer) {
    Player({4, 0});
    auto* boy = Boss<DarkGorbelBoyEnemyController>("EnemyDarkGorbelBoy", {0, 0}, {});
    boy->tripCooldown = 2;
    boy->tripTimerAllowMovementMin = 0.5f;
    boy->aim = {1, 0, 0};
    boy->AttackTrip();
    Step(3);
    ASSERT_TRUE(boy->GetTripping());
    const float timer = boy->tripTimer;
    boy->AttackTrip();  // the timer still runs: no new trip
    EXPECT_EQ(boy->tripTimer, timer);
    ASSERT_TRUE(boy->TakeDamage("Player", 1, {}, false, true));
    EXPECT_EQ(boy->tripTimer, 0);
    Step();
    EXPECT_FALSE(boy->GetTripping());
}

TEST_F(SwordHandBossTest, ATripAttackEndsWithTheTripAndStartsItsCooldown) {
    Player({4, 0});
    auto* boy = Boss<DarkGorbelBoyEnemyController>("EnemyDarkGorbelBoy", {0, 0}, {&DarkGorbelBoyEnemyController::AttackTrip});
    boy->tripCooldown = 1;
    // The trip lasts while the timer runs from 1 down to 0.5, that is 0.5 s. The check after 0.3 s
    // falls inside it, and the one after 0.55 s falls past its end.
    boy->tripTimerAllowMovementMin = 0.5f;
    for (int i = 0; i < 5 && !boy->GetTripping(); ++i) Step();
    ASSERT_TRUE(boy->GetTripping());
    Seconds(0.3f);
    EXPECT_TRUE(boy->GetTripping());
    EXPECT_TRUE(boy->GetAttacking()) << "the trip attack lasts as long as the trip";
    Seconds(0.25f);
    EXPECT_FALSE(boy->GetTripping());
    EXPECT_FALSE(boy->GetAttacking());
    EXPECT_GT(boy->GetCooldown(), 0);
}

// A hit that is not allowed to kill still takes this boss from 1 health to 0, and death follows
// once the hit-stun is over.
TEST_F(SwordHandBossTest, TheDarkGorbelBoyCanAlwaysBeKilledAndUnlocksItsAchievementOnce) {
    Player({4, 0});
    auto* boy = Boss<DarkGorbelBoyEnemyController>("EnemyDarkGorbelBoy", {0, 0}, {});
    EXPECT_EQ(game->GetIIICatObject(), boy->gameObject()) << "it registers itself on its first frame";
    boy->SetCurrentHealth(1);
    boy->TakeDamage("Player", 3, {}, false, /*canKill=*/false);
    EXPECT_EQ(boy->CurrentHealth(), 0);
    Seconds(LifeBase::STUN_TIME + 0.05f);  // dies as the hitstun ends
    EXPECT_TRUE(boy->GetDead());
    // A second death call must not report the achievement again; the list would then hold two
    // entries.
    boy->Die();
    EXPECT_EQ(achievements.unlocked, std::vector<std::string>{"SHADOW_BEAT"});
}

// Follows one swing from start to end: run, wind-up, swing, cooldown. The wind-up fixes the aim
// and resists stuns, and both end with the swing.
TEST_F(SwordHandBossTest, TheRunWindsUpInReachThenSwingsThroughUseTool) {
    TestPlayer* player = Player({5, 0});
    auto* boy = Boss<DarkGorbelBoyEnemyController>("EnemyDarkGorbelBoy", {0, 0}, {&DarkGorbelBoyEnemyController::AttackRun});
    // With a reach of 1.5 the player at x = 5 is too far away and at x = 1 close enough.
    boy->toolDistance = 1.5f;
    boy->toolDelayTime = 0.2f;
    Step(5);
    EXPECT_GT(boy->input.x, 0.9f) << "out of reach it runs at the player";
    EXPECT_FALSE(boy->UsingTool());
    Put(player, {1, 0});
    for (int i = 0; i < 50 && boy->toolDelayTimer <= 0; ++i) Step();
    ASSERT_GT(boy->toolDelayTimer, 0) << "in reach it winds up";
    EXPECT_TRUE(boy->stopAiming);
    EXPECT_TRUE(boy->GetStunResistant());
    EXPECT_FALSE(boy->UsingTool());
    Put(player, {-3, 0});  // the swing comes anyway, at the old aim
    // Just longer than the wind-up of 0.2 s, so the swing has begun and can still be seen.
    Seconds(0.25f);
    ASSERT_TRUE(boy->UsingTool());
    auto* tool = boy->GetCurrentTool() ? dynamic_cast<TestTool*>(boy->GetCurrentTool()) : nullptr;
    ASSERT_NE(tool, nullptr);
    EXPECT_GT(tool->impulse.x, 0) << "swung where it aimed at the wind-up";
    EXPECT_FALSE(boy->stopAiming);
    EXPECT_FALSE(boy->GetStunResistant());
    EXPECT_GT(boy->GetCooldown(), 0);
    // A trip cancels a swing in progress.
    boy->AttackTrip();
    EXPECT_FALSE(boy->UsingTool());
}

// --- Liz ---

TEST_F(SwordHandBossTest, LizChasesUntilHerTimeRunsOutOrSheSwingsInReach) {
    TestPlayer* player = Player({6, 0});
    auto* liz = Boss<LizEnemyController>("EnemyLiz", {0, 0}, {&LizEnemyController::AttackChase});
    ASSERT_NE(liz, nullptr);
    Step(2);
    EXPECT_GT(liz->input.x, 0.9f);
    EXPECT_GT(liz->chaseTimer, 0);
    EXPECT_TRUE(liz->GetStunResistant());
    // Out of reach for the whole chase: it times out into the cooldown.
    Seconds(liz->chaseTime);
    EXPECT_GT(liz->GetCooldown(), 0);
    EXPECT_FALSE(liz->UsingTool());
    // Outlasts the cooldown of 0.5 that the Boss helper gives each attack, so that a new chase can
    // begin.
    Seconds(0.6f);
    // The player is placed relative to Liz, because the first chase has moved her from the origin.
    Put(player, {liz->transform().Position().x + 0.8f, 0});
    for (int i = 0; i < 50 && !liz->UsingTool(); ++i) Step();
    ASSERT_TRUE(liz->UsingTool());
    // The swing cuts the chase short: at 50 Hz it is over within the same frame.
    EXPECT_EQ(liz->chaseTimer, 0);
    EXPECT_FALSE(liz->GetStunResistant());
    EXPECT_GT(liz->GetCooldown(), 0);
}

// Three hands take her from 5 health to 2. The second pull finds the first pull hand still alive,
// so a fist grows in its place at the same price; fists are not limited in that way.
TEST_F(SwordHandBossTest, EachHandCostsLizOneHealthAndALivePullHandIsAnsweredWithAFist) {
    Player({4, 0});
    auto* liz = Boss<LizEnemyController>("EnemyLiz", {0, 0}, {});
    liz->SetCurrentHealth(5);
    // The aim is set by hand to the right, so a push away from the player shows as a negative x
    // velocity.
    liz->aim = {1, 0, 0};
    liz->AttackPull();
    EXPECT_EQ(liz->CurrentHealth(), 4);
    EXPECT_EQ(Count("HandPull"), 1);
    PullHandController* pull = liz->pullHandController.Get();
    ASSERT_NE(pull, nullptr);
    EXPECT_EQ(pull->GetRoot(), liz->gameObject());
    EXPECT_FLOAT_EQ(pull->pullAmount, liz->pullAmount);
    EXPECT_LT(Velocity(liz).x, 0) << "the growth pushes her away from the player";
    Seconds(0.6f);  // her own hitstun wears off
    liz->AttackPull();
    EXPECT_EQ(Count("HandPull"), 1);
    EXPECT_EQ(Count("HandFist"), 1);
    EXPECT_EQ(liz->CurrentHealth(), 3);
    Seconds(0.6f);
    liz->AttackFist();
    EXPECT_EQ(Count("HandFist"), 2) << "any number of fists";
    EXPECT_EQ(liz->CurrentHealth(), 2);
}

// The price has no lower limit that spares her: from 1 health it goes to 0. She is not dead when
// the call returns, but dies when the hit-stun ends.
TEST_F(SwordHandBossTest, LizGrowingAHandAtOneHealthDiesOfIt) {
    Player({4, 0});
    auto* liz = Boss<LizEnemyController>("EnemyLiz", {0, 0}, {});
    liz->SetCurrentHealth(1);
    liz->AttackFist();
    EXPECT_EQ(liz->CurrentHealth(), 0);
    Seconds(LifeBase::STUN_TIME + 0.05f);
    EXPECT_TRUE(liz->GetDead());
}

// Both templates are removed, so each attack costs health without growing a hand: 4 to 3, then 3
// to 2.
TEST_F(SwordHandBossTest, LizWithoutHandTemplatesStillPaysAndSaysSoOnce) {
    Player({4, 0});
    auto* liz = Boss<LizEnemyController>("EnemyLiz", {0, 0}, {});
    liz->pullHandPrefab = liz->fistHandPrefab = nullptr;
    liz->SetCurrentHealth(4);
    engine::LogCapture log;
    liz->AttackPull();
    EXPECT_EQ(liz->CurrentHealth(), 3);
    EXPECT_EQ(liz->pullHandController.Get(), nullptr);
    Seconds(0.6f);
    liz->AttackFist();
    EXPECT_EQ(liz->CurrentHealth(), 2);
    // Two different attacks missed their template, yet one message is expected, so the warning is
    // shared between them. The loop below also requires that nothing was logged as an error.
    EXPECT_EQ(log.Count("no hand template"), 1u);
    for (const engine::LogEntry& e : log.Entries()) EXPECT_NE(e.level, engine::LogLevel::Error) << e.text;
}

}  // namespace
}  // namespace combat::bosses::test
