// The demo world's regular enemies, built from their templates.
#include "../life/combat_fixture.h"
#include "combat/enemies/worm_enemy_controller.h"
#include "expect_logged_errors.h"

namespace combat::enemies::test {
using namespace combat::life;
using namespace combat::life::test;
namespace {

// Builds regular enemies from their templates in the combat world and checks that they load
// without logged errors, carry an animator, loot table and attacks, move and hurt as expected, and
// sometimes leave a heart. The tests get their enemies through Spawn, which records a failed
// lookup without stopping the test and then hands back null, as it does for an object with no
// EnemyBase. The tests that depend on chance seed the shared random generator before spawning, so
// their rolls repeat from run to run.
class ContentFixture : public CombatFixture {
protected:
    EnemyBase* Spawn(const char* name, engine::Vec2 at) {
        const engine::Template* t = engine::Templates::Get(name);
        EXPECT_NE(t, nullptr) << name;
        engine::GameObject* go = t ? engine::Instantiate(t, engine::Vec3{at.x, at.y, 0}) : nullptr;
        return go ? go->GetComponent<EnemyBase>() : nullptr;
    }
};

TEST_F(ContentFixture, TemplatesLoadCleanly) {
    // Capturing has to start before the first Spawn, or errors logged while a template is being
    // instantiated would be missed.
    engine::LogCapture log;
    for (const char* name : {"EnemyWorm", "EnemyChicken", "EnemySnail", "EnemySlime", "EnemyMutatedHam", "EnemyMutatedBean",
                             "EnemyLollipop", "EnemyFish", "EnemyBunny", "EnemySheep", "EnemyIRS", "EnemyGhost", "EnemyDonut",
                             "EnemyCupcake"}) {
        EnemyBase* e = Spawn(name, {});
        ASSERT_NE(e, nullptr) << name;
        EXPECT_TRUE(e->gameObject()->CompareTag("Enemy"));
        EXPECT_NE(e->GetAnimator(), nullptr) << name;
        EXPECT_NE(e->lootTableObject, nullptr) << name;
        EXPECT_FALSE(e->attacks.empty()) << name;
    }
    for (const engine::LogEntry& entry : log.Entries())
        EXPECT_NE(entry.level, engine::LogLevel::Error) << entry.text;
}

TEST_F(ContentFixture, WormChasesOnlyWithinSightAndHurtsByTouch) {
    TestPlayer* p = Player({0, 0});
    EnemyBase* far = Spawn("EnemyWorm", {10, 0});
    EnemyBase* near = Spawn("EnemyWorm", {4, 0});
    Seconds(1.0f);
    EXPECT_NEAR(far->transform().Position().x, 10, 0.05f) << "out of sight: stays";
    EXPECT_LT(near->transform().Position().x, 3.5f) << "chases after its starting cooldown";
    Seconds(3.0f);
    EXPECT_LT(p->GetCurrentHealth(), 12) << "its touch hurts";
    EXPECT_TRUE(static_cast<enemies::WormEnemyController*>(near)->GetSpriteRenderer()->flipX) << "faces the way it walks";
}

TEST_F(ContentFixture, ChickenWandersDiagonally) {
    Player({0, 0});
    engine::Random::Shared().InitState(11);
    EnemyBase* chicken = Spawn("EnemyChicken", {5, 5});
    Step(2);
    Seconds(0.3f);
    const engine::Vec3 at = chicken->transform().Position();
    const float dx = at.x - 5, dy = at.y - 5;
    EXPECT_GT(std::fabs(dx), 0.2f);
    // Comparing sizes without signs accepts all four diagonals; the check above keeps a chicken
    // that never moved from passing with 0 equal to 0.
    EXPECT_NEAR(std::fabs(dx), std::fabs(dy), 0.05f);
}

TEST_F(ContentFixture, KilledEnemiesMayDropAHeart) {
    Player({0, 0});
    engine::Random::Shared().InitState(5);
    int hearts = 0;
    for (int i = 0; i < 40; ++i) {
        EnemyBase* e = Spawn("EnemyChicken", {20, static_cast<float>(i)});
        e->Die();
    }
    // Counted before the hearts' first frame: at full health a heart is taken at once.
    for (engine::GameObject* g : main->roots())
        if (g->name() == "PickupHeart") ++hearts;
    // Forty kills at that chance give ten hearts on average, so the accepted range of 4 to 19
    // leaves room if the order of the random rolls changes.
    EXPECT_GT(hearts, 3);   // one chance in four
    EXPECT_LT(hearts, 20);
}

}  // namespace
}  // namespace combat::enemies::test
