// The popcorn and the rotten cat apple: the bounce on each wall and in a
// corner, what it breaks, the speed against health, the cat apple's bursts,
// its worms and the melon holes it empties.
#include <cmath>

#include "boss_fixture.h"
#include "combat/bosses/popcorn_enemy_controller.h"
#include "combat/bosses/rotten_cat_apple_enemy_controller.h"
#include "combat/hazards/destroyable_controller.h"
#include "player/crops/hole_controller.h"

namespace combat::bosses::test {
using namespace combat::life;
using namespace combat::life::test;
namespace {

// Tests drive the bosses mostly by hand: a boss is made from its game template, the attack method
// is called directly, and the state it leaves is read back. Table tests build a new player and
// boss for each case and end it with Leave(), so that nothing from one case can meet the next.
class BouncerTest : public BossFixture {
protected:
    // Gives null when the template makes no object or the object has no C. Without a schedule the
    // starting cooldown is set before the first step, so no attack of the boss's own can mix with
    // the calls under test; with a schedule the caller chooses that cooldown.
    template <class C>
    C* Bouncer(const char* name, engine::Vec2 at, bool schedule) {
        engine::GameObject* go = Make(name, at);
        C* c = go ? go->GetComponent<C>() : nullptr;
        if (c && !schedule) c->startingCooldown = 1000;  // the test calls the attacks itself
        return c;
    }
    // A static block centred at `at`, on the default layer.
    engine::GameObject* Block(engine::Vec2 at, engine::Vec2 size) {
        auto* go = engine::GameObject::Create("Block");
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<engine::physics::BoxCollider2D>()->SetSize(size);
        return go;
    }
};

// A block on the x probe flips x alone, one on the y probe flips y alone, and a corner flips both
// within a single call. With heading {1, 1} and a block to the right the result is {-1, 1} and one
// camera shake; in the corner it is {-1, -1} and two.
TEST_F(BouncerTest, EachProbeTurnsItsOwnAxisAndThePlayerTurnsNone) {
    struct Case {
        const char* what;
        engine::Vec2 heading;        // spinDirection before the step
        bool side, end, playerSide;  // a block ahead on x, on y; the player ahead on x
        engine::Vec2 after;
    } cases[] = {
        {"open floor", {1, 1}, false, false, false, {1, 1}},
        {"wall to the right", {1, 1}, true, false, false, {-1, 1}},
        {"wall to the left", {-1, -1}, true, false, false, {1, -1}},
        {"wall above", {1, 1}, false, true, false, {1, -1}},
        {"wall below", {-1, -1}, false, true, false, {-1, 1}},
        {"upper right corner", {1, 1}, true, true, false, {-1, -1}},
        {"lower left corner", {-1, -1}, true, true, false, {1, 1}},
        {"player in the probe", {1, 1}, false, false, true, {1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The player stands far to the left, out of reach of the probes, so a case meets just the
        // obstacles it places itself.
        Player({-20, 0});
        auto* popcorn = Bouncer<PopcornEnemyController>("EnemyPopcorn", {0, 0}, false);
        ASSERT_NE(popcorn, nullptr);
        popcorn->spinDirection = {c.heading.x, c.heading.y, 0};
        // The probe points are worked out from the boss's own offset and ranges, so the cases
        // still fit if the template is tuned. The sign of the heading picks the side: at x = -1
        // the side probe lies horizontalRange to the left of the centre.
        const engine::Vec2 centre = popcorn->transform().Position().xy() + popcorn->circlecastOffset.xy();
        const engine::Vec2 sideProbe = centre + engine::Vec2{popcorn->horizontalRange * c.heading.x, 0};
        const engine::Vec2 endProbe = centre + engine::Vec2{0, popcorn->verticalRange * c.heading.y};
        // The block's centre is 0.4 past the probe point and its half width is 0.25, so its near
        // face is 0.15 beyond that point. A probe therefore has to have some breadth to touch it.
        if (c.side) Block(sideProbe + engine::Vec2{0.4f * c.heading.x, 0}, {0.5f, 0.5f});
        if (c.end) Block(endProbe + engine::Vec2{0, 0.4f * c.heading.y}, {0.5f, 0.5f});
        // A second player stands exactly on the side probe. The expected heading is unchanged and
        // the expected shake count is zero, so a player must not be taken for a wall.
        if (c.playerSide) Living<TestPlayer>("Bystander", "Player", sideProbe, 12);
        Step();
        // The count is taken after the step, so that the comparison below covers the direct call
        // alone.
        const int shakes = camera.shakes;
        popcorn->AttackSpin();
        EXPECT_EQ(popcorn->spinDirection.x, c.after.x);
        EXPECT_EQ(popcorn->spinDirection.y, c.after.y);
        EXPECT_EQ(popcorn->input.x, c.after.x) << "the input follows the direction, unnormalised";
        EXPECT_EQ(popcorn->input.y, c.after.y);
        EXPECT_EQ(camera.shakes - shakes, (c.side ? 1 : 0) + (c.end ? 1 : 0));
        EXPECT_TRUE(popcorn->GetStunResistant());
        Leave();
    }
}

// The obstacle sits in the way of the x probe, and both kinds must turn the boss; the difference
// is whether the obstacle survives the bounce.
TEST_F(BouncerTest, ABounceBreaksCratesButNotWhatOnlyExplosionsBreak) {
    for (const char* obstacle : {"Crate", "Bramble"}) {
        SCOPED_TRACE(obstacle);
        Player({-20, 0});
        auto* popcorn = Bouncer<PopcornEnemyController>("EnemyPopcorn", {0, 0}, false);
        popcorn->spinDirection = {1, -1, 0};
        const engine::Vec2 probe = popcorn->transform().Position().xy() + popcorn->circlecastOffset.xy() +
                                   engine::Vec2{popcorn->horizontalRange, 0};
        // A Ref is kept instead of a raw pointer because the bounce may destroy the object, and
        // the checks below must be able to see that it is gone.
        engine::Ref<engine::GameObject> thing = Make(obstacle, probe + engine::Vec2{0.2f, -0.35f});
        Step();
        popcorn->AttackSpin();
        EXPECT_EQ(popcorn->spinDirection.x, -1) << "it bounces either way";
        const auto* d = thing ? thing->GetComponent<hazards::DestroyableController>() : nullptr;
        // Broken has two forms: the object no longer exists, or it still exists with its destroyed
        // flag set. Testing one form alone would tie the test to the moment of removal.
        const bool broken = !thing || (d && d->GetDestroyed());
        EXPECT_EQ(broken, std::string(obstacle) == "Crate");
        Leave();
    }
}

// The spinner runs its attack in an empty field; its settled speed is read
// from the body.
TEST_F(BouncerTest, ItGoesFasterTheMoreItIsHurtAndAZeroMaximumKeepsTheBaseSpeed) {
    // The multiplier is 2 minus current over maximum health: 16 of 16 gives 1, 8 of 16 gives 1.5
    // and 1 of 16 gives 1.9375. A maximum of 0 has no such fraction, so the base speed is expected
    // together with a warning.
    struct Case {
        const char* what;
        int maxHealth, current;
        float multiplier;
        bool warns;
    } cases[] = {
        {"full health", 16, 16, 1, false},
        {"half health", 16, 8, 1.5f, false},
        {"one point", 16, 1, 2 - 1.0f / 16, false},
        {"no maximum", 0, 0, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player({-200, 0});
        auto* popcorn = Bouncer<PopcornEnemyController>("EnemyPopcorn", {0, 0}, true);
        popcorn->startingCooldown = 0;
        // With no wall layer the spinner never turns, so its velocity can settle.
        popcorn->wallLayer = engine::physics::LayerMask::Nothing();
        popcorn->health = c.maxHealth;
        popcorn->SetCurrentHealth(c.current);
        popcorn->GetRB2D()->SetDrag(0);  // the settled speed is then the target speed
        // 1.5 s are about 75 steps at 50 Hz, so a count of one shows that the warning is not
        // repeated on every step.
        engine::LogCapture log;
        Seconds(1.5f);
        const engine::Vec2 v = popcorn->GetRB2D()->velocity();
        const float expected = popcorn->speed * c.multiplier;
        // The direction is not normalised, so each axis carries the full speed. The sign is
        // dropped because either diagonal will do.
        EXPECT_NEAR(std::fabs(v.x), expected, expected * 0.05f);
        EXPECT_NEAR(std::fabs(v.y), expected, expected * 0.05f);
        EXPECT_EQ(log.Count("keeps its base speed"), c.warns ? 1u : 0u) << "logged once";
        Leave();
    }
}

// A burst takes repeated calls: the first arms the timer, the second starts the spin, and later
// ones run the timer down until the boss lands.
TEST_F(BouncerTest, ABurstSpinsForItsTimeThenLandsAndCoolsDown) {
    Player({-20, 0});
    auto* apple = Bouncer<RottenCatAppleEnemyController>("EnemyRottenCatApple", {0, 0}, false);
    apple->wallLayer = engine::physics::LayerMask::Nothing();
    apple->spinningTime = 0.5f;
    Step();
    apple->AttackSpin();
    EXPECT_FALSE(apple->GetSpinning()) << "the first call only sets the timer";
    EXPECT_FLOAT_EQ(apple->spinningTimer, 0.5f);
    apple->AttackSpin();
    ASSERT_TRUE(apple->GetSpinning());
    EXPECT_TRUE(apple->GetStunResistant());
    // Spin and lift are applied to the sprite's transform, so its local angle and height are what
    // must change and later return exactly to zero.
    engine::Transform& picture = apple->GetSpriteRenderer()->transform();
    EXPECT_NE(picture.LocalEulerAngles().z, 0);
    EXPECT_EQ(picture.LocalPosition().y, apple->spinOffset.y);
    // Starts at one because the call that began the spin already counts. The limit of 100 stops
    // the loop if the burst never ends.
    int calls = 1;
    while (apple->GetSpinning() && calls < 100) {
        Step();
        apple->AttackSpin();
        ++calls;
    }
    EXPECT_NEAR(calls, 25, 1) << "0.5 s at 50 Hz";
    EXPECT_FALSE(apple->GetStunResistant());
    EXPECT_EQ(picture.LocalEulerAngles().z, 0);
    EXPECT_EQ(picture.LocalPosition().y, 0);
    EXPECT_EQ(apple->spinningTimer, 0);
}

// One worm comes at full health and two at 10 of 20, but never past three alive. With two alive at
// half health, two more would make four, so just one is added; with three alive and one killed,
// there is room for one again.
TEST_F(BouncerTest, ACoughKeepsToTheWormLimitAndDoublesFromHalfHealth) {
    struct Case {
        const char* what;
        int health, wormsBefore, killedBefore, wormsAfter;
    } cases[] = {
        {"healthy", 20, 0, 0, 1},
        {"half health", 10, 0, 0, 2},
        {"half health, two alive", 10, 2, 0, 3},
        {"at the limit", 20, 3, 0, 3},
        {"at the limit, one killed", 20, 3, 1, 3},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Player({-20, 0});
        auto* apple = Bouncer<RottenCatAppleEnemyController>("EnemyRottenCatApple", {0, 0}, false);
        // The table is built on these two template values, so a retuned template stops the test
        // here and not with a puzzling worm count.
        ASSERT_EQ(apple->maxAmountOfWorms, 3);
        ASSERT_EQ(apple->health, 20);
        Step();
        for (int i = 0; i < c.wormsBefore; ++i) apple->SpawnWorm();
        for (int i = 0; i < c.killedBefore; ++i) engine::GameObject::Destroy(apple->wormChildren[i].Get());
        // Lets the spawns and the destroyed worm settle before the cough counts who is alive.
        Step();
        apple->SetCurrentHealth(c.health);
        apple->AttackCough();
        EXPECT_EQ(apple->LiveWorms(), c.wormsAfter);
        // The boss's own count is compared with the scene, which would reveal a worm that was
        // spawned but not tracked.
        EXPECT_EQ(Count("EnemyWorm"), c.wormsAfter);
        for (const auto& w : apple->wormChildren)
            if (w) {
                EXPECT_TRUE(w->GetComponent<EnemyBase>()->GetIsBossSpawn());
            }
        EXPECT_GT(apple->GetCooldown(), 0);
        Leave();
    }
}

// Death clears the boss's list first, while the worms themselves get a further 0.6 s to leave the
// scene, so the two are checked at different times.
TEST_F(BouncerTest, ItsWormsDieWithIt) {
    Player({-20, 0});
    auto* apple = Bouncer<RottenCatAppleEnemyController>("EnemyRottenCatApple", {0, 0}, false);
    Step();
    apple->SpawnWorm();
    apple->SpawnWorm();
    Step();
    ASSERT_EQ(Count("EnemyWorm"), 2);
    apple->TakeDamage("Player", 999, {}, true, true);
    Seconds(0.6f);  // the hit-stun, then death
    ASSERT_TRUE(apple->GetDead());
    EXPECT_TRUE(apple->wormChildren.empty());
    Seconds(0.6f);
    EXPECT_EQ(Count("EnemyWorm"), 0);
}

// The popcorn arrives first as a control. The order matters: once the cat apple has emptied the
// hole, it could no longer show that the popcorn leaves it filled.
TEST_F(BouncerTest, ItsArrivalEmptiesTheMelonHoles) {
    Player({-20, 0});
    auto* hole = Make("Hole", {5, 5})->GetComponent<player::crops::HoleController>();
    Step();
    hole->FillWithMelon(false);
    ASSERT_TRUE(hole->GetFilled());
    Bouncer<PopcornEnemyController>("EnemyPopcorn", {-5, -5}, false);
    Step();
    EXPECT_TRUE(hole->GetFilled()) << "only the cat apple resets them";
    Bouncer<RottenCatAppleEnemyController>("EnemyRottenCatApple", {0, 0}, false);
    Step();
    EXPECT_FALSE(hole->GetFilled());
}

}  // namespace
}  // namespace combat::bosses::test
