// The single-purpose hazards: the nuclear bomb and its blast, sludge, the saw
// blade's cooldown, the laser's life, cans, the fork, and ratios that never
// divide by zero.
#include <string>

#include "combat/hazards/can_controller.h"
#include "combat/hazards/explosion_controller.h"
#include "combat/hazards/laser_controller.h"
#include "combat/hazards/nuclear_bomb_controller.h"
#include "combat/hazards/nuclear_bullet_controller.h"
#include "combat/hazards/nuclear_explosion_controller.h"
#include "combat/hazards/projectile_controller.h"
#include "combat/hazards/radioactive_fork_controller.h"
#include "combat/hazards/sawblade_controller.h"
#include "combat/hazards/shake_controller.h"
#include "combat/hazards/sludge_bubble_controller.h"
#include "combat/hazards/sludge_pool_controller.h"
#include "engine/base/log.h"
#include "engine/physics/collider.h"
#include "engine/physics/colliders.h"
#include "expect_logged_errors.h"
#include "hazard_fixture.h"
#include "player/character/tool_controller.h"
#include "player/progress/dynamic_sprite_controller.h"

namespace combat::hazards::test {
namespace {

using combat::life::test::TestPlayer;

class NuclearBomb : public HazardFixture {
protected:
    // Hits the bomb with a thrown tool of the given damage; the tool touches
    // both of the bomb's colliders.
    void ToolHit(NuclearBombController* bomb, int damage) {
        properties.Damage = damage;
        auto* go = engine::GameObject::Create("Tool");
        auto* collider = go->AddComponent<engine::physics::CircleCollider2D>();
        auto* tool = go->AddComponent<player::character::ToolController>();
        tool->Setup(properties, {}, "Player", nullptr);
        // The trigger is called directly, so no movement or overlap has to be arranged. The second
        // call is the same tool meeting the bomb's other collider.
        bomb->OnTriggerEnter2D(*collider);
        bomb->OnTriggerEnter2D(*collider);
        engine::GameObject::Destroy(go);
    }
    player::progress::ToolProperties properties;
};

TEST_F(NuclearBomb, ThreeToolHitsSetItOffUnlessGodModeIsOn) {
    // God mode comes first. The three hits then leave the bomb unexploded, and the same hits
    // without god mode show that nothing else was holding it back.
    for (const int god : {1, 0}) {
        SCOPED_TRACE(god ? "god mode" : "no god mode");
        options->SetGod(god);
        TestPlayer* player = Player({3, 0});
        auto* bomb = Make("NuclearBomb", {})->GetComponent<NuclearBombController>();
        Step();
        ToolHit(bomb, 0);  // a tool that deals nothing does not count
        // `hits` counts down from 3, so an unchanged 3 means that the tool without damage was
        // ignored.
        EXPECT_EQ(bomb->hits, 3);
        for (int i = 0; i < 3; ++i) ToolHit(bomb, 1);
        EXPECT_EQ(bomb->exploded, god == 0);
        // Expected in both cases: god mode stops the explosion but not the flash.
        EXPECT_LT(bomb->dynamicSpriteController.Get()->flashAmount, player::progress::DynamicSpriteController::FLASH_AMOUNT)
            << "flashes on every hit";
        Step();
        EXPECT_EQ(player->GetDead() || player->GetCurrentHealth() == 0, god == 0) << "the blast kills outright";
        ToolHit(bomb, 1);  // once only
        Step();
        int blasts = 0;
        for (engine::GameObject* go : main->roots())
            if (go->GetComponent<NuclearExplosionController>()) ++blasts;
        EXPECT_EQ(blasts, god == 0 ? 1 : 0);
        // The player of this round is removed so that the next round has only its own.
        engine::GameObject::Destroy(player->gameObject());
        Step();
    }
}

TEST_F(HazardFixture, ASludgePoolGrowsLivesAndGoesSoonerInAClearedCar) {
    for (const bool cleared : {false, true}) {
        SCOPED_TRACE(cleared ? "cleared car" : "anywhere");
        auto* pool = Make("SludgePool", {})->GetComponent<SludgePoolController>();
        engine::Ref<engine::GameObject> ref = pool->gameObject();
        EXPECT_EQ(pool->transform().LocalScale(), (engine::Vec3{0, 0, 0}));
        EXPECT_TRUE(pool->gameObject()->CompareTag("Sludge"));
        // The extra 0.1 seconds carries the pool just past the end of its growth.
        Seconds(pool->animTime + 0.1f);
        EXPECT_EQ(pool->transform().LocalScale(), pool->scale);
        if (cleared) {
            pool->CarCleared();
            EXPECT_LE(pool->lifeTimer, pool->trainDespawnLifeTime + pool->animTime);
        } else {
            // The life timer starts only when the growth is over: after animTime + 0.1 seconds
            // just 0.1 has been used up. The tolerance of 0.03 allows for time passing in whole
            // frames.
            EXPECT_NEAR(pool->lifeTimer, pool->lifeTime - 0.1f, 0.03f);
        }
        // It shrinks away over animTime once its time is up.
        Seconds(pool->lifeTimer + pool->animTime - 0.2f);
        EXPECT_TRUE(ref.Get());
        // The wait before this ended 0.2 seconds short of the pool's end, with the pool still
        // there. These 0.4 seconds end 0.2 past it, so the moment of removal is pinned from both
        // sides.
        Seconds(0.4f);
        EXPECT_FALSE(ref.Get());
    }
}

TEST_F(HazardFixture, SludgeBubblesKeepPopping) {
    auto* pool = Make("SludgeMire", {})->GetComponent<SludgePoolController>();  // one that lasts
    auto* bubble = pool->gameObject()->GetComponentInChildren<SludgeBubbleController>();
    ASSERT_NE(bubble, nullptr);
    // Twice the longest possible wait, so two pops must fit in even if both waits come out at
    // their maximum.
    Seconds(bubble->maxAmountOfTime * 2 + 0.1f);
    EXPECT_GE(bubble->GetPops(), 2);
}

TEST_F(HazardFixture, TheSawBladeRestsAfterAHit) {
    auto* saw = Make("Sawblade", {})->GetComponent<SawbladeController>();
    // With no speed and no offset the blade sits exactly on its anchor, which makes the reach to
    // the enemy and the final position predictable.
    saw->speed = 0;
    saw->offset = {};
    auto* anchor = engine::GameObject::Create("Anchor");
    saw->SetFollowTarget(anchor);
    auto* enemy = Living<combat::life::EnemyBase>("Enemy", "Enemy", {1.25f, 0}, 12);
    Step(2);
    EXPECT_LT(enemy->GetCurrentHealth(), 12);
    // Resting means that the collider is switched off, so the blade cannot hurt anything until
    // cooldownTime has passed.
    EXPECT_FALSE(saw->col2D.Get()->enabled());
    enemy->transform().SetPosition({10, 0, 0});  // out of reach, or the next touch rests it again
    EXPECT_EQ(saw->bladeSpriteRenderer.Get()->color, saw->cooldownTint);
    Seconds(saw->cooldownTime + 0.1f);
    EXPECT_TRUE(saw->col2D.Get()->enabled());
    EXPECT_EQ(saw->bladeSpriteRenderer.Get()->color, engine::Color::White());
    anchor->transform().SetPosition({4, 2, 0});
    Step();
    EXPECT_EQ(saw->transform().Position(), (engine::Vec3{4, 2, 0})) << "follows the player";
}

TEST_F(HazardFixture, ALaserChargesFiresAndFoldsAway) {
    auto* laser = Make("Laser", {})->GetComponent<LaserController>();
    engine::Ref<engine::GameObject> ref = laser->gameObject();
    laser->Setup({1, 1, 1}, 0.5f, 3, 4, nullptr);
    Step();
    EXPECT_FALSE(laser->GetExpanded());
    // 0.6 seconds is just past the 0.5 handed to Setup, so the beam must have changed from
    // charging to expanded by now.
    Seconds(0.6f);
    EXPECT_TRUE(laser->GetExpanded());
    Seconds(laser->expandTime + 0.05f);
    EXPECT_FLOAT_EQ(laser->beamTransform.Get()->transform().LocalScale().x, laser->expandScale);
    // No margin is added here, because the 0.1 and 0.05 seconds of overshoot above already provide
    // it.
    Seconds(laser->laserTime + laser->disappearTime);
    EXPECT_FALSE(ref.Get());
}

TEST_F(HazardFixture, ACanRattlesNearThePlayerAndBurstsIntoEnemies) {
    TestPlayer* player = Player({10, 0});
    auto* can = Make("Can", {})->GetComponent<CanController>();
    engine::Ref<engine::GameObject> ref = can->gameObject();
    // Read in advance, because the can no longer exists when the enemies are counted.
    const int enemies = can->amountOfEnemies;
    Step();
    EXPECT_FLOAT_EQ(can->shakeController.Get()->shakeAmount, 0) << "far away: still";
    player->transform().SetPosition({can->popDistance + 0.5f, 0, 0});
    Step();
    // Half a unit outside popDistance gives half of the full shake; at 10 units away it was 0.
    EXPECT_NEAR(can->shakeController.Get()->shakeAmount, 0.5f * can->shakeAmount, 1e-4f);
    player->transform().SetPosition({can->popDistance - 0.1f, 0, 0});
    Step(2);
    EXPECT_FALSE(ref.Get());
    int worms = 0;
    for (engine::GameObject* go : main->roots())
        if (go->name().starts_with("EnemyWorm") && go->GetComponent<combat::life::EnemyBase>()) ++worms;
    EXPECT_EQ(worms, enemies);
}

TEST_F(HazardFixture, AForkSpinsInAimedAtThePlayerThenFliesOnce) {
    TestPlayer* player = Player({0, 4});
    auto* fork = Make("RadioactiveFork", {})->GetComponent<RadioactiveForkController>();
    auto* projectile = fork->GetComponent<ProjectileController>();
    Step();
    EXPECT_FALSE(fork->GetFired());
    // The player is straight above the fork, so its right-hand axis, the direction it flies in,
    // should be (0, 1).
    EXPECT_NEAR(projectile->transform().Right().y, 1, 1e-3f) << "aims at the player";
    Seconds(fork->appearTime + 0.1f);
    EXPECT_TRUE(fork->GetFired());
    EXPECT_GT(projectile->GetComponent<engine::physics::Rigidbody2D>()->velocity().y, 0);
    // If the fork still aimed, a player at (4, 4) would turn it towards the diagonal and y would
    // drop to about 0.71.
    player->transform().SetPosition({4, 4, 0});
    Step();
    EXPECT_NEAR(projectile->transform().Right().y, 1, 1e-3f) << "no more aiming once fired";
}

TEST_F(HazardFixture, TheVomitBallSwellsInAndWobbles) {
    auto* ball = Make("VomitBall", {})->GetComponent<NuclearBulletController>();
    // The 2 is the size the ball swells to; the check below expects it in x and y, with z at 1.
    ball->Setup(2);
    EXPECT_EQ(ball->transform().LocalScale(), (engine::Vec3{0, 0, 0}));
    Seconds(ball->appearTime + 0.05f);
    EXPECT_EQ(ball->transform().LocalScale(), (engine::Vec3{2, 2, 1}));
    // The wobble is on a child object, so it is measured around 1 whatever size the ball has grown
    // to. It only squeezes: x stays between 1 - 2 * amp and 1.
    const engine::Vec3 s = ball->displayTransform.Get()->transform().LocalScale();
    EXPECT_GE(s.x, 1 - 2 * ball->amp - 1e-4f);
    EXPECT_LE(s.x, 1 + 1e-4f);
}

// A time or maximum of 0 or less gives a ratio of 0 (no division by zero), logged once.
TEST_F(HazardFixture, RatiosOfAZeroOrNegativeTimeAreZero) {
    // Starts capturing before the first ratio is asked for, since each warning comes only once and
    // would otherwise be missed.
    engine::LogCapture log;
    for (const float time : {0.0f, -1.0f}) {
        // The four hazards are placed 10 units apart so that they do not touch one another.
        auto* blast = Make("Explosion", {50, 0})->GetComponent<ExplosionController>();
        blast->lifeTime = time;
        auto* bullet = Make("EnemyBullet", {60, 0})->GetComponent<ProjectileController>();
        bullet->lifetime = time;
        auto* pool = Make("SludgePool", {70, 0})->GetComponent<SludgePoolController>();
        pool->lifeTime = time;
        pool->animTime = 0;
        auto* laser = Make("Laser", {80, 0})->GetComponent<LaserController>();
        laser->growTime = time;
        // Asking twice tests the "logged once" part: four getters, two rounds and two times make
        // 16 calls, yet only 4 warnings may appear.
        for (int i = 0; i < 2; ++i) {
            EXPECT_EQ(blast->GetLifeRatio(), 0);
            EXPECT_EQ(bullet->GetLifeRatio(), 0);
            EXPECT_EQ(pool->GetLifeRatio(), 0);
            EXPECT_EQ(laser->GetChargeRatio(), 0);
        }
        // Runs the hazards with these values too, so their own updates also have to cope with a
        // time of 0 or less.
        Step(2);
    }
    int warnings = 0;
    for (const engine::LogEntry& entry : log.Entries())
        if (entry.text.find("ratio of 0") != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 4) << "once for each kind";
}

}  // namespace
}  // namespace combat::hazards::test
