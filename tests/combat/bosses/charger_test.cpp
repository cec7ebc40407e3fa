// The stag and the pig: the charge, what stops it, its stun resistance, the
// stag's roar and vomit, and the stag met in the open.
#include "boss_fixture.h"
#include "combat/bosses/channel_spawner_controller.h"
#include "combat/bosses/pig_enemy_controller.h"
#include "combat/bosses/stag_enemy_controller.h"
#include "combat/hazards/destroyable_controller.h"

namespace combat::bosses::test {
using namespace combat::life;
using namespace combat::life::test;
namespace {

// The stagger tests rely on the chargers treating this layer as wall.
constexpr int kWallLayer = 10;

// Here the bosses mostly run their own schedule: a test sets the scene, steps until the charge is
// on, and then watches for a stagger or a stun. The stag's roar and vomit are called directly.
class ChargerTest : public BossFixture {
protected:
    template <class C>
    C* Charger(const char* name, engine::Vec2 at) {
        engine::GameObject* go = Make(name, at);
        return go ? go->GetComponent<C>() : nullptr;
    }
    // A static wall whose left face is at x = `left`.
    void Wall(float left) {
        auto* go = engine::GameObject::Create("Wall");
        go->SetLayer(kWallLayer);
        // The centre is half the 0.5 width to the right of the left face. At a height of 4 the
        // wall spans y from -1.4 to 2.6, so a charge along the floor cannot slip past it.
        go->transform().SetPosition({left + 0.25f, 0.6f, 0});
        go->AddComponent<engine::physics::BoxCollider2D>()->SetSize({0.5f, 4});
    }
    // Steps until the focus is over and the charge is on.
    void UntilCharging(const ChargingEnemyBase* c) {
        // Allows 200 steps, or 4 s at 50 Hz. A failed ASSERT in a helper returns from the helper
        // alone, so the calling test still runs on after the failure is recorded.
        for (int i = 0; i < 200 && !c->GetCharging(); ++i) Step();
        ASSERT_TRUE(c->GetCharging());
    }
};

TEST_F(ChargerTest, AChargeStartingAtAWallStaggersOnlyAfterItsStartUpTime) {
    Player({8, 0.6f});
    Wall(0.62f);  // touching the pig's side
    auto* pig = Charger<PigEnemyController>("EnemyPig", {0, 0});
    ASSERT_NE(pig, nullptr);
    // The timing below depends on this value: five steps are 0.1 s, still inside 0.125 s, and the
    // further 0.2 s go well past it.
    ASSERT_FLOAT_EQ(pig->runningStartupTime, 0.125f);
    UntilCharging(pig);
    bool early = false;
    for (int i = 0; i < 5; ++i) {  // 0.1 s
        Step();
        // Collects the flag over the steps, so a stagger that came and went between two checks
        // would not be missed.
        early |= pig->GetConfused();
    }
    EXPECT_FALSE(early) << "wall hits do not count at the start";
    Seconds(0.2f);
    EXPECT_TRUE(pig->GetConfused());
    EXPECT_FALSE(pig->GetStunResistant()) << "a staggered charger can be stunned";
    // The stagger ends the charge attack.
    Seconds(pig->confusedTime + 0.05f);
    EXPECT_FALSE(pig->GetConfused());
    EXPECT_FALSE(pig->raging);
    EXPECT_GT(pig->GetCooldown(), 0);
}

// A crate gives way to either pig without a stagger. A bramble stops the ordinary pig and stays
// whole, while the boss breaks it and runs on.
TEST_F(ChargerTest, BossesSmashWhatOthersStaggerAt) {
    struct Case {
        const char* obstacle;
        bool boss;
        bool staggers, breaks;
    } cases[] = {
        {"Crate", false, false, true},    {"Crate", true, false, true},
        {"Bramble", false, true, false},  {"Bramble", true, false, true},  // only explosions break it, or a boss
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.obstacle) + (c.boss ? " boss" : " non-boss"));
        Player({14, 0.6f});
        auto* pig = Charger<PigEnemyController>(c.boss ? "EnemyPigBoss" : "EnemyPig", {0, 0});
        ASSERT_NE(pig, nullptr);
        ASSERT_EQ(pig->GetBoss(), c.boss);
        pig->sightDistance = 0;
        engine::Ref<engine::GameObject> obstacle = Make(c.obstacle, {2.5f, 0.25f});
        UntilCharging(pig);
        bool staggered = false;
        // 60 steps are 1.2 s. The stagger is sampled on each of them because it may be over before
        // the loop ends.
        for (int i = 0; i < 60; ++i) {
            Step();
            staggered |= pig->GetConfused();
        }
        EXPECT_EQ(staggered, c.staggers);
        const auto* d = obstacle ? obstacle->GetComponent<hazards::DestroyableController>() : nullptr;
        const bool broken = !obstacle || (d && d->GetDestroyed());
        EXPECT_EQ(broken, c.breaks);
        Leave();
    }
}

// A bomb crop croaks at the first touch of anything but the player, so the
// charger meets it for one contact at most; that contact is what is checked.
TEST_F(ChargerTest, AtABombCropOnlyABossKeepsCharging) {
    for (bool boss : {false, true}) {
        SCOPED_TRACE(boss ? "boss" : "non-boss");
        Player({14, 0.6f});
        auto* pig = Charger<PigEnemyController>(boss ? "EnemyPigBoss" : "EnemyPig", {0, 0});
        pig->sightDistance = 0;
        // The bomb is placed ten units above the pig's path, so the one contact is the one made by
        // hand below.
        engine::GameObject* bomb = Make("CropBomb", {0, 10});
        UntilCharging(pig);
        // Ten steps are 0.2 s, past the 0.125 s start-up time during which a hit does not stagger
        // the pig.
        Step(10);
        engine::physics::Collision touch;
        touch.collider = bomb->GetComponent<engine::physics::Collider>();
        touch.rigidbody = bomb->GetComponent<engine::physics::Rigidbody2D>();
        pig->OnCollisionStay2D(touch);
        EXPECT_EQ(pig->GetConfused(), !boss);
        Leave();
    }
}

// The same hit is given twice. In mid-charge it is accepted but does not stun; after the wall has
// staggered the pig, it stuns.
TEST_F(ChargerTest, ChargingResistsStunsButAStaggerDoesNot) {
    Player({8, 0.6f});
    Wall(5);
    auto* pig = Charger<PigEnemyController>("EnemyPig", {0, 0});
    UntilCharging(pig);
    Step(3);
    EXPECT_TRUE(pig->TakeDamage("Player", 1, {-4, 0}, true, true));
    EXPECT_FALSE(pig->GetStunned()) << "hurt but not stopped";
    // The wall at x = 5 leaves room for the first hit to land in mid-charge before the stagger
    // comes.
    for (int i = 0; i < 200 && !pig->GetConfused(); ++i) Step();
    ASSERT_TRUE(pig->GetConfused());
    Seconds(0.55f);  // past the first hit's invulnerability
    EXPECT_TRUE(pig->TakeDamage("Player", 1, {-4, 0}, true, true));
    EXPECT_TRUE(pig->GetStunned());
}

TEST_F(ChargerTest, TheCrownAndTheBarrelsComeWithTheBoss) {
    Player({8, 0});
    for (bool boss : {false, true}) {
        engine::GameObject* barrel = Make("Barrel", {-3, 3});
        auto* stag = Charger<StagEnemyController>(boss ? "EnemyStagBoss" : "EnemyStag", {0, 0});
        // The barrel is handed over before the first step, so the stag already knows it when its
        // first frame runs.
        stag->barrelObjects.push_back(barrel);
        auto* pig = Charger<PigEnemyController>(boss ? "EnemyPigBoss" : "EnemyPig", {0, 4});
        Step();
        EXPECT_EQ(barrel->activeSelf(), boss);
        EXPECT_EQ(pig->crownObject->activeSelf(), boss);
        Leave();
        // Leave() ends the scene with its player, so the next round needs a new one.
        Player({8, 0});
    }
}

// Both ways out are covered: the ordinary stag flees without an explosion and leaves a save flag,
// while the boss stag ignores that flag and dies with one explosion.
TEST_F(ChargerTest, TheStagMetInTheOpenRunsOffOnceAndIsRemembered) {
    Player({6, 0});
    engine::GameObject* point = engine::GameObject::Create("FleePoint");
    point->transform().SetPosition({-6, 0, 0});
    auto* stag = Charger<StagEnemyController>("EnemyStag", {0, 0});
    stag->fightIdentifier = "test";
    stag->fleeTargetTransform = point;
    Step();
    stag->TakeDamage("Player", 999, {}, true, true);
    Seconds(0.6f);
    ASSERT_TRUE(stag->fleeing) << "beaten, it runs instead of dying";
    EXPECT_FALSE(stag->GetDead());
    EXPECT_TRUE(stag->GetInvulnerable());
    EXPECT_EQ(stag->gameObject()->layer(), stag->fleeLayer);
    // The flag is built around the fight identifier: "test" becomes "deer_fight_test_fought".
    // Stags with different identifiers are thus remembered separately.
    EXPECT_TRUE(SaveFlag("deer_fight_test_fought"));
    EXPECT_EQ(stag->GetFightIdentifier(), "deer_fight_test_fought");
    EXPECT_EQ(Count("BossExplosion"), 0);
    Seconds(3);
    EXPECT_EQ(Count("EnemyStag"), 0) << "gone at the flee point";

    // Later visits: the open-field stag stays away; the boss stag always fights and dies for real.
    Leave();
    Player({6, 0});
    point = engine::GameObject::Create("FleePoint");
    auto* again = Charger<StagEnemyController>("EnemyStag", {0, 0});
    again->fightIdentifier = "test";
    again->fleeTargetTransform = point;
    Step(2);
    // The flag saved above outlives the scene change, and within two steps it removes the new
    // stag.
    EXPECT_EQ(Count("EnemyStag"), 0);
    auto* boss = Charger<StagEnemyController>("EnemyStagBoss", {0, 0});
    boss->fightIdentifier = "test";
    boss->fleeTargetTransform = point;
    Step(2);
    ASSERT_EQ(Count("EnemyStagBoss"), 1);
    boss->TakeDamage("Player", 999, {}, true, true);
    Seconds(0.6f);
    EXPECT_FALSE(boss->fleeing);
    EXPECT_TRUE(boss->GetDead());
    EXPECT_EQ(Count("BossExplosion"), 1);
}

// Roar and spawner are linked by the channel name alone, so the spawner's channel is set to the
// one the stag calls. At 100 percent the bunny is certain, and it appears within the call itself.
TEST_F(ChargerTest, TheRoarCallsBunniesThatDieWithTheStag) {
    Player({6, 0});
    engine::GameObject* burrow = Make("BunnySpawner", {-4, 4});
    auto* spawner = burrow->GetComponent<ChannelSpawnerController>();
    spawner->channel = "stag_bunnies";
    spawner->percentageOfSpawning = 100;
    auto* stag = Charger<StagEnemyController>("EnemyStagBoss", {0, 0});
    ASSERT_EQ(stag->bunnySpawnerSpawnChannel, "stag_bunnies");
    Step();
    stag->AttackBunnyRoar();
    ASSERT_NE(spawner->GetSpawned(), nullptr);
    EXPECT_EQ(spawner->GetSpawned()->name(), "EnemyBunny");
    EXPECT_GT(camera.shakes, 0);
    stag->TakeDamage("Player", 999, {}, true, true);
    // The wait covers two deaths in a row: the stag's, after its hit-stun, and then the bunny's,
    // which has its own stun to sit out once its health is gone.
    Seconds(1.2f);  // dead, during its burst
    EXPECT_EQ(spawner->GetSpawned(), nullptr) << "the kill channel removed the bunny";
}

TEST_F(ChargerTest, TheVomitLeavesTheMouthAimedAtThePlayer) {
    Player({0, 6});
    auto* stag = Charger<StagEnemyController>("EnemyStag", {0, 0});
    Step();
    stag->Vomit();
    engine::GameObject* ball = nullptr;
    // The ball is looked for among the scene's roots, so it must not be a child of the stag.
    for (engine::GameObject* g : main->roots())
        if (g->name() == "VomitBall") ball = g;
    ASSERT_NE(ball, nullptr);
    const engine::Vec3 mouth = stag->vomitSpawnPoint->transform().Position();
    EXPECT_NEAR(ball->transform().Position().x, mouth.x, 1e-3f);
    // The player stands straight above the stag, so flying at the player means gaining height. 0.3
    // in half a second is a loose bound that does not fix the ball's speed.
    const float y0 = ball->transform().Position().y;
    Seconds(0.5f);
    EXPECT_GT(ball->transform().Position().y, y0 + 0.3f) << "flies towards the player";
}

}  // namespace
}  // namespace combat::bosses::test
