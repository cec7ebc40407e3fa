// The damage rule, hit-stun and knockback at 50 Hz, death after the stun,
// sludge, ponds and fire, contact damage and throwing the tool.
#include <cmath>

#include "combat/life/flammable_controller.h"
#include "combat/life/water_controller.h"
#include "combat_fixture.h"
#include "core/seams/player_character.h"
#include "core/seams/player_crops.h"
#include "core/seams/train_run.h"
#include "engine/anim/animator.h"
#include "engine/anim/animator_controller.h"
#include "expect_logged_errors.h"
#include "player/progress/active_item_object.h"

namespace combat::life::test {
namespace {

using engine::Vec2;

// The target carries the tag "Enemy" and has 4 health. A refused hit must return false and leave
// health, flash and velocity as they were, so the call asks for knockback, stun and death together
// and a leak of one of them would show.
TEST_F(CombatFixture, DamageRuleRefusals) {
    struct Case {
        const char* name;
        const char* tag;
        int amount;
        // A plain function pointer is enough because the lambdas below capture nothing; a case
        // that needs outside state would have to change this type.
        void (*prepare)(LifeBase&);
    };
    const Case cases[] = {
        {"own tag", "Enemy", 2, [](LifeBase&) {}},
        {"zero points", "Player", 0, [](LifeBase&) {}},
        {"negative points", "Player", -3, [](LifeBase&) {}},
        {"stunned", "Player", 2, [](LifeBase& l) { l.SetStunned(true); }},
        {"dead", "Player", 2, [](LifeBase& l) { l.SetDead(true); }},
        {"invulnerable", "Player", 2, [](LifeBase& l) { l.SetInvulnerable(true); }},
        {"invincible", "Player", 2, [](LifeBase& l) { l.SetInvincible(true); }},
    };
    for (const Case& c : cases) {
        // A fresh target per case keeps a flag set by prepare, such as dead or invulnerable, from
        // refusing the hit in the next case.
        LifeBase* life = Living("Target", "Enemy", {});
        Step();
        c.prepare(*life);
        EXPECT_FALSE(life->TakeDamage(c.tag, c.amount, {5, 0}, true, true)) << c.name;
        EXPECT_EQ(life->GetCurrentHealth(), 4) << c.name;
        EXPECT_FALSE(Flashed(*life)) << c.name;
        EXPECT_FLOAT_EQ(life->GetRB2D()->velocity().x, 0) << c.name;
        // The step after Destroy gives the engine a tick to drop this target before the next one
        // is placed at the same position.
        engine::GameObject::Destroy(life->gameObject());
        Step();
    }
}

TEST_F(CombatFixture, AcceptedHitsLowerHealthAndStun) {
    struct Case {
        const char* name;
        int amount;
        // The first two flags are arguments of the hit, the other two are set on the target
        // beforehand. The last two fields are the expected results.
        bool hitstun, canKill, stunResistant, god;
        int health;
        bool stunned;
    };
    // Starting from 4 health, 9 points end at 0 rather than -5, and with canKill false they end at
    // 1. Exactly 4 points would give 0, so that case is raised to 1 as well. A lethal hit stuns
    // even when hit-stun is off or the target resists stuns.
    const Case cases[] = {
        {"plain hit", 1, true, true, false, false, 3, true},
        {"no hit-stun", 2, false, true, false, false, 2, false},
        {"lethal", 9, false, true, false, false, 0, true},
        {"cannot kill, no stun", 9, false, false, false, false, 1, false},
        {"cannot kill, exactly 0", 4, true, false, false, false, 1, true},
        {"stun resistant", 1, true, true, true, false, 3, false},
        {"stun resistant, lethal", 4, true, true, true, false, 0, true},
        {"god mode", 3, true, true, false, true, 4, true},
    };
    for (const Case& c : cases) {
        LifeBase* life = Living("Target", "Enemy", {});
        Step();
        life->SetStunResistant(c.stunResistant);
        life->SetGod(c.god);
        // The return value says that the hit was accepted, not that health was lost: in god mode
        // it is true, with stun and flash, while health stays at 4.
        EXPECT_TRUE(life->TakeDamage("Player", c.amount, {}, c.hitstun, c.canKill)) << c.name;
        EXPECT_EQ(life->GetCurrentHealth(), c.health) << c.name;
        EXPECT_EQ(life->GetStunned(), c.stunned) << c.name;
        EXPECT_TRUE(Flashed(*life)) << c.name;
        engine::GameObject::Destroy(life->gameObject());
        Step();
    }
}

TEST_F(CombatFixture, KnockbackIsAnImpulseAndTheStunLastsHalfASecond) {
    LifeBase* life = Living("Target", "Enemy", {});
    // A mass other than 1 tells an impulse from a directly set velocity: 6 / 2 gives 3, where a
    // set velocity would read 6.
    life->GetRB2D()->SetMass(2);
    Step();
    ASSERT_TRUE(life->TakeDamage("Player", 1, {6, 0}, true, true));
    EXPECT_FLOAT_EQ(life->GetRB2D()->velocity().x, 3);  // Δv = J / m, at once
    Step();
    EXPECT_NEAR(life->transform().Position().x, 3 * 0.02f, 1e-4f);

    // One step has already run, so 24 steps of 0.02 s make 0.48 s. Two more make 0.52 s. The
    // checks sit on both sides of 0.5 s and avoid the step at 0.50 s, where rounding could decide
    // the result.
    Step(23);  // 0.48 s after the hit
    EXPECT_TRUE(life->GetStunned());
    EXPECT_FALSE(life->TakeDamage("Player", 1, {}, true, true)) << "the stun is the invulnerability window";
    Step(2);  // 0.52 s
    EXPECT_FALSE(life->GetStunned());
    EXPECT_EQ(life->GetCurrentHealth(), 3);
    // The hit that was refused during the stun is accepted now, which shows that the window closes
    // together with the stun.
    EXPECT_TRUE(life->TakeDamage("Player", 1, {}, true, true));
}

// Death takes two stages: the lethal hit sets health to 0 and starts a stun, and the dead flag
// follows when that stun runs out. Code that reacts to a kill must not take 0 health to mean
// GetDead().
TEST_F(CombatFixture, DeathComesWhenTheStunEnds) {
    LifeBase* life = Living("Target", "Enemy", {});
    // Resistance here and hitstun false in the call would both prevent an ordinary stun, so the
    // stun seen below can only come from the hit being lethal.
    life->SetStunResistant(true);
    Step();
    ASSERT_TRUE(life->TakeDamage("Player", 7, {2, 0}, false, true));
    EXPECT_EQ(life->GetCurrentHealth(), 0);
    EXPECT_TRUE(life->GetStunned());
    EXPECT_FALSE(life->GetDead());
    EXPECT_GT(life->GetRB2D()->velocity().x, 0) << "a lethal hit still knocks back";
    // 24 steps are 0.48 s, still inside the stun; the two that follow reach 0.52 s, past its end.
    Step(24);
    EXPECT_FALSE(life->GetDead());
    Step(2);
    EXPECT_TRUE(life->GetDead());
    EXPECT_FALSE(life->TakeDamage("Player", 1, {}, true, true));
}

// The limits hold as soon as a setter returns, since no step runs here. With a maximum of 6, 2 + 3
// gives 5, and 5 + 10 is cut to 6. Negative values for current or maximum health become 0.
TEST_F(CombatFixture, HealingAndHealthLimits) {
    LifeBase* life = Living("Target", "Enemy", {}, 6);
    life->SetCurrentHealth(2);
    life->Heal(3);
    EXPECT_EQ(life->GetCurrentHealth(), 5);
    life->Heal(10);
    EXPECT_EQ(life->GetCurrentHealth(), 6);
    life->SetCurrentHealth(-4);
    EXPECT_EQ(life->GetCurrentHealth(), 0);
    life->SetMaxHealth(-1);
    EXPECT_EQ(life->GetMaxHealth(), 0);
}

// Walking speed reached after a second of Move on each ground.
TEST_F(CombatFixture, SludgePondsAndFireSlowWalking) {
    const engine::Template* flame = engine::Templates::Add("TestFlameT", {{"name", "Flame"}, {"components", {{{"type", "TestFlame"}}}}});
    struct Case {
        const char* name;
        bool sludge, pond, burning;
        float speed;
    };
    // Full speed is 4. Sludge and pond each halve it and the factors multiply, so both together
    // give 4 × 0.5 × 0.5 = 1. Burning leaves an eighth, 0.5.
    const Case cases[] = {
        {"dry ground", false, false, false, 4},      {"sludge", true, false, false, 2},
        {"pond", false, true, false, 2},             {"sludge and pond", true, true, false, 1},
        {"burning", false, false, true, 0.5f},
    };
    for (const Case& c : cases) {
        std::vector<engine::GameObject*> zones;
        // The zones are 400 wide so that the player, covering at most about 4 units in the second,
        // does not walk out of them before the speed is read.
        if (c.sludge) zones.push_back(Zone("Sludge", {0, 0}, {400, 4}));
        if (c.pond) zones.push_back(Zone("Pond", {0, 0}, {400, 4}));
        TestPlayer* p = Player({}, [&](engine::GameObject* go) {
            go->AddComponent<FlammableController>()->flameCropPrefab = flame;
        });
        // With the damage switched off, the sludge acts on this player only through its slowing.
        p->hurtBySludge = false;
        if (c.burning) p->GetFlammableController()->SetOnFire();
        p->walk = true;
        p->input = {1, 0};
        // 50 steps are one second, long enough for the speed to settle, since Move closes half of
        // the remaining gap in each step.
        Step(50);
        EXPECT_NEAR(p->GetRB2D()->velocity().x, c.speed, 0.05f) << c.name;
        EXPECT_EQ(p->InLiquid(), c.sludge || c.pond) << c.name;
        engine::GameObject::Destroy(p->gameObject());
        for (auto* z : zones) engine::GameObject::Destroy(z);
        Step();
    }
}

// Walking towards speed 4 from rest gives 2, 3, 3.5 and 3.75 after one to four steps. Mass 5 must
// not change these numbers, so the push has to scale with the mass.
TEST_F(CombatFixture, MoveClosesHalfTheGapEachStepWhateverTheMass) {
    TestPlayer* p = Player();
    p->GetRB2D()->SetMass(5);
    p->walk = true;
    p->input = {0, 1};
    Step();
    EXPECT_NEAR(p->GetRB2D()->velocity().y, 2, 1e-3f);
    Step(3);
    EXPECT_NEAR(p->GetRB2D()->velocity().y, 3.75f, 1e-2f);
    p->SetStunned(true);
    // With no input the wanted speed is 0. If Move still ran, three steps would cut 3.75 to about
    // 0.47, so an unchanged speed proves that the stun suspends it.
    p->input = {};
    Step(3);
    EXPECT_NEAR(p->GetRB2D()->velocity().y, 3.75f, 1e-2f) << "no push while stunned";
}

TEST_F(CombatFixture, SludgeHurtsOnceASecond) {
    engine::GameObject* sludge = Zone("Sludge", {0, 0}, {2, 2});
    // The player is created outside the zone and then moved in, so the first overlap begins at a
    // known moment. It starts with 12 health.
    TestPlayer* p = Player({5, 0});
    p->hurtBySludge = true;
    p->transform().SetPosition({0, 0, 0});
    Step(2);  // the overlap begins, and its first stay hurts at once
    EXPECT_EQ(p->GetCurrentHealth(), 11);
    EXPECT_FALSE(p->GetStunned()) << "sludge does not stun";
    Seconds(0.5f);
    EXPECT_EQ(p->GetCurrentHealth(), 11);
    // Leaving and coming back within the second does not reset the timer.
    p->transform().SetPosition({5, 0, 0});
    Step(2);
    p->transform().SetPosition({0, 0, 0});
    Step(2);
    EXPECT_EQ(p->GetCurrentHealth(), 11);
    // About 1.1 s have now passed since the first hurt, but only about half a second since the
    // return. A timer restarted on entry would still show 11 here, and one cleared on exit would
    // have shown 10 at the check before.
    Seconds(0.5f);
    EXPECT_EQ(p->GetCurrentHealth(), 10);
    Seconds(1.0f);
    EXPECT_EQ(p->GetCurrentHealth(), 9);

    p->hurtBySludge = false;
    // Two seconds inside would cost two points if the flag were read only on entering; it has to
    // be respected while the overlap goes on.
    Seconds(2.0f);
    EXPECT_EQ(p->GetCurrentHealth(), 9);
    (void)sludge;
}

TEST_F(CombatFixture, FireBurnsAndWaterPutsItOut) {
    const engine::Template* flame = engine::Templates::Add("TestFlameT", {{"name", "Flame"}, {"components", {{{"type", "TestFlame"}}}}});
    TestPlayer* p = Player({5, 0}, [&](engine::GameObject* go) {
        go->AddComponent<FlammableController>()->flameCropPrefab = flame;
    });
    FlammableController* fire = p->GetFlammableController();
    ASSERT_NE(fire, nullptr);
    fire->SetOnFire();
    // The flame object exists as soon as SetOnFire returns, without a step, and hangs under the
    // burning object.
    engine::GameObject* first = fire->GetFlameObject();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), p->gameObject());
    fire->SetOnFire();
    EXPECT_EQ(fire->GetFlameObject(), first) << "one flame at a time";
    EXPECT_TRUE(p->IsBurning());

    // Fire damage goes straight to health: 12 - 2 leaves 10. It counts as accepted although it
    // causes no stun.
    EXPECT_TRUE(fire->DealDamage(2, 0.5f));
    EXPECT_EQ(p->GetCurrentHealth(), 10);
    EXPECT_FALSE(p->GetStunned()) << "fire does not stun";

    Zone("Pond", {0, 0}, {2, 2});
    p->transform().SetPosition({0, 0, 0});
    // The pond acts through its overlap with the player, so the simulation has to run before the
    // fire is seen to go out.
    Step(2);
    EXPECT_FALSE(fire->IsOnFire());
    EXPECT_FALSE(p->IsBurning());

    // The dead do not catch fire; an owned immunity item makes fire harmless.
    p->SetDead(true);
    fire->SetOnFire();
    EXPECT_FALSE(fire->HasFlame());
    const auto* heart = engine::Assets::Get<player::progress::ItemObject>("heart_a");
    ASSERT_NE(heart, nullptr);
    fire->immuneItemObject = heart;
    // Assigning the item is not enough: immunity depends on the item having been picked up, which
    // the next lines show.
    EXPECT_FALSE(fire->IsImmune());
    heart->Pickup();
    EXPECT_TRUE(fire->IsImmune());
    // The player has to be alive again here. Otherwise the refused damage could be put down to
    // death instead of the immunity item.
    p->SetDead(false);
    EXPECT_FALSE(fire->DealDamage(2, 0));
    EXPECT_EQ(p->GetCurrentHealth(), 10);
}

TEST_F(CombatFixture, ContactDamageHurtsOtherTagsOnly) {
    TestPlayer* p = Player({0, 0});
    LifeBase* enemy = Living("Enemy", "Enemy", {0.6f, 0});
    // The values are damage and knockback: 2 points take the player from 12 to 10, and the push of
    // 5 drives it to the left, away from the enemy at x = 0.6.
    enemy->SetContactDamageValues(2, 5);
    LifeBase* friendEnemy = Living("Other", "Enemy", {0.6f, 0.7f});
    Step(2);
    EXPECT_EQ(p->GetCurrentHealth(), 10);
    EXPECT_TRUE(p->GetStunned());
    EXPECT_LT(p->GetRB2D()->velocity().x, -1) << "pushed away from the enemy";
    EXPECT_EQ(friendEnemy->GetCurrentHealth(), 4) << "same tag";

    // A stunned or dead thing deals nothing.
    p->SetStunned(false);
    enemy->SetStunned(true);
    p->transform().SetPosition({0.6f, 0, 0});
    Step(3);
    EXPECT_EQ(p->GetCurrentHealth(), 10);

    // The multiplier rounds up; a thing on the same spot is hit with no push.
    enemy->SetStunned(false);
    enemy->SetContactDamageValues(1, 5);
    p->SetStunned(false);
    p->transform().SetPosition(enemy->transform().Position());
    // A direct call gives exactly one hit without waiting for a collision. 1 × 1.5 = 1.5 is
    // rounded up to 2, so 10 becomes 8. With both at one position there is no direction between
    // them to push along.
    enemy->DealContactDamage(p, 1.5f);
    EXPECT_EQ(p->GetCurrentHealth(), 8);
}

// Adds a thrower at (1, 2) holding a tool item of damage 1, with a food item that heals 3 ready
// for tests that swap it in. The position matters, because the throw tests compare the tool's
// place against it.
class ToolFixture : public CombatFixture {
protected:
    void SetUp() override {
        CombatFixture::SetUp();
        // The cast is unchecked and relies on the "type" entry naming ActiveItemObject; the two
        // have to be changed together.
        item = static_cast<const player::progress::ActiveItemObject*>(engine::Assets::Add(
            "Test/testhoe", {{"type", "ActiveItemObject"}, {"Index", "testhoe"}, {"ToolProperties", {{"Damage", 1}}}}));
        food = static_cast<const player::progress::ActiveItemObject*>(engine::Assets::Add(
            "Test/testpie", {{"type", "ActiveItemObject"}, {"Index", "testpie"}, {"HealAmount", 3}}));
        // The renderer sits on a child, as the throw test looks for the flipped picture with
        // GetComponentInChildren.
        tool = engine::Templates::Add("TestToolT", {{"name", "Tool"},
                                                    {"components", {{{"type", "TestTool"}}}},
                                                    {"children", {{{"name", "Picture"}, {"components", {{{"type", "SpriteRenderer"}}}}}}}});
        // A fatal failure in SetUp makes GoogleTest skip the test body, so the tests do not run
        // with a null item, tool or player.
        ASSERT_NE(item, nullptr);
        ASSERT_NE(tool, nullptr);
        p = Player({1, 2});
        p->toolPrefab = tool;
        p->SetActiveItemObject(item);
    }
    const player::progress::ActiveItemObject* item = nullptr;
    const player::progress::ActiveItemObject* food = nullptr;
    const engine::Template* tool = nullptr;
    TestPlayer* p = nullptr;
};

TEST_F(ToolFixture, ThrowPlacesTurnsAndPushesTheTool) {
    struct Case {
        Vec2 direction;
        float angle;
        bool flipY;
    };
    // Angles are in degrees, counted counter-clockwise from the right. A throw to the left turns
    // the picture by 180, which would put it upside down, so only that case flips it vertically.
    const Case cases[] = {{{1, 0}, 0, false}, {{0, 1}, 90, false}, {{-1, 0}, 180, true}, {{0, -1}, -90, false}};
    for (const Case& c : cases) {
        // A moving thrower makes the later check for zero speed meaningful. The stop also keeps
        // the player at (1, 2) for the next case; one step at speed 3 would shift it by 0.06, far
        // beyond the tolerance of 1e-4.
        p->GetRB2D()->SetVelocity({3, 3});
        core::seams::ThrownTool* thrown = p->UseTool(c.direction);
        ASSERT_NE(thrown, nullptr);
        auto* t = static_cast<TestTool*>(thrown);
        const engine::Vec3 at = t->transform().Position();
        // The tool starts 0.25 from the thrower along the throw and 0.25 higher. Thrown upwards
        // from (1, 2) it appears at (1, 2.5), thrown downwards at (1, 2).
        EXPECT_NEAR(at.x, 1 + c.direction.x * 0.25f, 1e-4f);
        EXPECT_NEAR(at.y, 2 + c.direction.y * 0.25f + 0.25f, 1e-4f);
        EXPECT_NEAR(t->transform().LocalEulerAngles().z, c.angle, 1e-3f);
        EXPECT_EQ(t->gameObject()->GetComponentInChildren<engine::render::SpriteRenderer>()->flipY, c.flipY);
        EXPECT_FLOAT_EQ(t->impulse.x, c.direction.x * 16);
        EXPECT_FLOAT_EQ(t->impulse.y, c.direction.y * 16);
        EXPECT_EQ(t->thrownTag, "Player");
        EXPECT_EQ(t->thrower.Get(), p->gameObject());
        // The tool points at the item's own properties rather than at a copy, so the item has to
        // outlive the tool.
        EXPECT_EQ(t->properties, &item->ToolProperties);
        EXPECT_FLOAT_EQ(p->GetRB2D()->velocity().x, 0) << "the thrower stops";
        EXPECT_TRUE(p->UsingTool());
        EXPECT_EQ(p->UseTool(c.direction), nullptr) << "one tool in flight";
        // The tool in flight blocks the next throw, so it is removed, with a step to follow,
        // before the loop goes on.
        p->NukeTool();
        Step();
        EXPECT_FALSE(p->UsingTool());
    }
}

TEST_F(ToolFixture, ToolFollowsTheThrowersScaleAndAHitTakesItAway) {
    // Scale 2 doubles the tool's size, its impulse (16 to 32) and both starting offsets (0.25 to
    // 0.5).
    p->transform().SetLocalScale({2, 2, 1});
    auto* t = static_cast<TestTool*>(p->UseTool({1, 0}));
    ASSERT_NE(t, nullptr);
    EXPECT_FLOAT_EQ(t->transform().LocalScale().x, 2);
    EXPECT_FLOAT_EQ(t->impulse.x, 32);
    EXPECT_NEAR(t->transform().Position().x, 1 + 0.5f, 1e-4f);
    EXPECT_NEAR(t->transform().Position().y, 2 + 0.5f, 1e-4f);
    EXPECT_TRUE(p->TakeDamage("Enemy", 1, {}, true, true));
    // No step runs between the hit and this check: an accepted hit frees the thrower's tool state
    // at once.
    EXPECT_FALSE(p->UsingTool());
}

TEST_F(ToolFixture, NothingIsThrownWithoutItemOrTemplate) {
    test_support::ExpectLoggedErrors expectErrors;
    p->SetActiveItemObject(nullptr);
    EXPECT_EQ(p->UseTool({1, 0}), nullptr);
    // The item is put back so that the missing template alone explains the second refusal.
    p->SetActiveItemObject(item);
    p->toolPrefab = nullptr;
    EXPECT_EQ(p->UseTool({1, 0}), nullptr);
    // A template without a tool component is refused with a log line.
    engine::LogCapture log;
    p->toolPrefab = engine::Templates::Add("NotATool", {{"name", "Rock"}});
    EXPECT_EQ(p->UseTool({1, 0}), nullptr);
    EXPECT_TRUE(log.Contains("no tool component"));
}

TEST_F(ToolFixture, FoodHealsExceptOnTheTrain) {
    // 5 leaves room below the player's 12 health, so the 8 that stays on the train later is a
    // refused meal and not the upper limit.
    p->SetCurrentHealth(5);
    p->SetActiveItemObject(food);
    // Food is thrown like a tool: UseTool returns an object and heals within the same call, 5 + 3
    // = 8.
    ASSERT_NE(p->UseTool({1, 0}), nullptr);
    EXPECT_EQ(p->GetCurrentHealth(), 8);
    p->NukeTool();
    Step();
    FakeTrain train;
    // The train is connected only after the first meal, so the same item is tried both without and
    // with its rules.
    core::base::Seam<core::seams::TrainRules>::Connect(&train);
    // The throw itself still succeeds on the train; only the healing is withheld, and noFood
    // counts the refused meal.
    ASSERT_NE(p->UseTool({1, 0}), nullptr);
    EXPECT_EQ(p->GetCurrentHealth(), 8);
    EXPECT_EQ(train.noFood, 1);
}

TEST_F(CombatFixture, TrainTrinketsBlockBurnAndHeal) {
    const engine::Template* flame = engine::Templates::Add("TestFlameT", {{"name", "Flame"}, {"components", {{{"type", "TestFlame"}}}}});
    FakeTrain train;
    core::base::Seam<core::seams::TrainRules>::Connect(&train);
    TestPlayer* p = Player();
    p->SetCurrentHealth(5);
    train.skip = true;
    // The blocked hit is still accepted: it returns true and stuns, while health stays at 5 and
    // GetBlockedDamage() reports the reason.
    EXPECT_TRUE(p->TakeDamage("Enemy", 2, {}, true, true));
    EXPECT_EQ(p->GetCurrentHealth(), 5);
    EXPECT_TRUE(p->GetBlockedDamage());
    EXPECT_TRUE(p->GetStunned()) << "a blocked hit still stuns";

    // The enemy needs its own FlammableController with a flame template, as the combust rule sets
    // the target alight through it.
    LifeBase* enemy = Living("Enemy", "Enemy", {3, 0}, 4, [&](engine::GameObject* go) {
        go->AddComponent<FlammableController>()->flameCropPrefab = flame;
    });
    train.combust = true;
    EXPECT_TRUE(enemy->TakeDamage("Player", 1, {}, false, true));
    EXPECT_TRUE(enemy->IsBurning());

    train.heal = true;
    // Calling Die directly skips the half second of stun that a lethal hit would bring. The kill
    // heals the player by 2, from 5 to 7.
    enemy->Die();
    EXPECT_EQ(p->GetCurrentHealth(), 7);
    EXPECT_FALSE(enemy->IsBurning()) << "death puts the fire out";
}

TEST_F(CombatFixture, AcidSprayHurtsEnemiesWhileItsColliderLasts) {
    // Both targets stand within the spray's radius of 1, one on each side, so the tag and not the
    // distance decides who is hurt.
    LifeBase* enemy = Living("Enemy", "Enemy", {0.5f, 0});
    LifeBase* other = Living("Other", "NPC", {-0.5f, 0});
    // The maximum is raised before the current value so that 20 fits under it, and 20 leaves room
    // for the scaled acid damage.
    enemy->SetMaxHealth(20);
    enemy->SetCurrentHealth(20);
    auto spray = [&](bool acid) {
        auto* go = engine::GameObject::Create("Spray");
        auto* c = go->AddComponent<engine::physics::CircleCollider2D>();
        c->SetRadius(1);
        c->SetIsTrigger(true);
        auto* w = go->AddComponent<WaterController>();
        w->acid = acid;
        return go;
    };
    spray(false);
    Step();
    EXPECT_EQ(enemy->GetCurrentHealth(), 20) << "plain water hurts nothing";
    spray(true);
    Step();
    // Acid damage is 4 times the modifier from the options, so the expected value is computed; a
    // modifier of 1 would leave 16.
    const int modifier = options->GetDamageModifier();
    EXPECT_EQ(enemy->GetCurrentHealth(), 20 - 4 * modifier);
    EXPECT_GT(enemy->GetRB2D()->velocity().x, 0);
    EXPECT_EQ(other->GetCurrentHealth(), 4);
    // After 0.125 s the collider is gone: a later arrival is not hurt.
    Seconds(0.2f);
    enemy->SetStunned(false);
    // The newcomer stands only 0.2 from the spray's centre, well inside the radius, so its full
    // health shows that the collider no longer acts.
    LifeBase* late = Living("Late", "Enemy", {0, 0.2f});
    Step(2);
    EXPECT_EQ(late->GetCurrentHealth(), 4);
}

TEST_F(CombatFixture, PullingAndAngles) {
    TestPlayer* p = Player();
    auto* hand = engine::GameObject::Create("Hand");
    hand->transform().SetPosition({10, 0, 0});
    p->walk = true;
    p->PullTowards(hand, 50);  // one frame's worth: 0.02 × 50 = 1 unit per second
    // A null target has to be ignored, leaving the pull from the call before in place.
    p->PullTowards(nullptr, 50);
    Step();
    // Walking with no input halves the speed in the same step, so the pull of 1 may read as 0.5;
    // the bound of 0.4 allows for that.
    EXPECT_GT(p->GetRB2D()->velocity().x, 0.4f);
    // These angles run clockwise from straight up and stay positive, so left is 270 and not -90.
    // The rotation of a thrown tool uses a different convention, counted from the right.
    EXPECT_FLOAT_EQ(LifeBase::VectorToAngle({0, 1}), 0);
    EXPECT_FLOAT_EQ(LifeBase::VectorToAngle({1, 0}), 90);
    EXPECT_NEAR(LifeBase::VectorToAngle({-1, 0}), 270, 1e-3f);
}

}  // namespace
}  // namespace combat::life::test

namespace combat::life::test {
namespace {

TEST_F(CombatFixture, FramePicturesFollowTheState) {
    // A stored item is used because this test needs a real sprite to compare with; without one,
    // shown and hidden would both be null.
    const auto* shovel = engine::Assets::Get<player::progress::ActiveItemObject>("active_shovel");
    ASSERT_NE(shovel, nullptr);
    ASSERT_NE(shovel->Sprite, nullptr);
    // The controller has just the two flags that the test reads and one state with an empty clip,
    // so no animation track can disturb the pictures.
    const auto* ripples = engine::Assets::Add(
        "Test/Ripples", nlohmann::json::parse(R"({"type": "AnimatorController",
            "parameters": [{"name": "Submerged", "type": "Bool"}, {"name": "Water", "type": "Bool"}],
            "defaultState": "None", "states": [{"name": "None", "clip": {"length": 1, "loop": true, "tracks": []}}]})"));
    ASSERT_NE(ripples, nullptr);
    engine::Templates::Add("TestToolT", {{"name", "Tool"}, {"components", {{{"type", "TestTool"}}}}});

    TestPlayer* p = Player({10, 0});
    auto* held = engine::GameObject::Create("Held", p->gameObject())->AddComponent<engine::render::SpriteRenderer>();
    auto* ripple = engine::GameObject::Create("Ripple", p->gameObject())->AddComponent<engine::anim::Animator>();
    ripple->SetController(static_cast<const engine::anim::AnimatorController*>(ripples));
    p->activeItemSpriteRenderer = held;
    p->rippleAnimator = ripple;
    p->toolPrefab = engine::Templates::Get("TestToolT");
    p->SetActiveItemObject(shovel);
    p->walk = true;

    // The held item shows while no tool is in flight.
    Step();
    EXPECT_EQ(held->sprite, shovel->Sprite);
    ASSERT_NE(p->UseTool({1, 0}), nullptr);
    Step();
    // A null sprite hides the held item while its tool is in flight, and it returns once the tool
    // is gone.
    EXPECT_EQ(held->sprite, nullptr);
    p->NukeTool();
    Step();
    EXPECT_EQ(held->sprite, shovel->Sprite);

    // Ripples: water in a pond, submerged in sludge too.
    engine::GameObject* pond = Zone("Pond", {10, 0}, {2, 2});
    Step(3);
    EXPECT_TRUE(ripple->GetBool("Submerged"));
    EXPECT_TRUE(ripple->GetBool("Water"));
    // The pond has to go before the sludge is placed, otherwise Water would stay true and the two
    // liquids could not be told apart.
    engine::GameObject::Destroy(pond);
    Zone("Sludge", {10, 0}, {2, 2});
    Step(3);
    EXPECT_TRUE(ripple->GetBool("Submerged"));
    EXPECT_FALSE(ripple->GetBool("Water"));
    p->transform().SetPosition({30, 0, 0});
    // At full speed 4 this input asks for only 0.04 units per second, so the player stays clear of
    // the sludge left at x = 10.
    p->input = {0.01f, 0};  // keep the body awake
    Step(3);
    EXPECT_FALSE(ripple->GetBool("Submerged"));

    // Turning round stretches the picture, unless the turn was remembered first.
    auto* picture = p->GetSpriteRenderer();
    auto* feedback = p->GetDynamicSpriteController();
    // 120 steps are 2.4 s, which lets earlier scaling settle so that restX is a true resting
    // value.
    Step(120);
    const float restX = feedback->transform().LocalScale().x;
    picture->flipX = !picture->flipX;
    Step();
    EXPECT_LT(feedback->transform().LocalScale().x, restX - 0.1f);
    const float before = feedback->transform().LocalScale().x;
    picture->flipX = !picture->flipX;
    // The order matters: ResetFlippedX remembers the flip as it is now, so it has to follow the
    // change and precede the step that would notice it.
    p->ResetFlippedX();
    Step();
    // The first turn's squeeze may still be easing back, so the scale may grow but must not drop
    // below its value before the second turn.
    EXPECT_GE(feedback->transform().LocalScale().x, before - 1e-4f) << "no new stretch";
}

}  // namespace
}  // namespace combat::life::test
