// Every projectile and hazard against every kind of target, and the blast's
// full damage on whichever side the target stands.
#include <ostream>
#include <string>

#include "combat/hazards/explosion_controller.h"
#include "combat/hazards/hurt_zone_controller.h"
#include "combat/hazards/projectile_controller.h"
#include "combat/hazards/sawblade_controller.h"
#include "expect_logged_errors.h"
#include "hazard_fixture.h"

namespace combat::hazards::test {
namespace {

// Unleash() picks its branch by the text of `hazard`, so a name it does not know ends in a test
// failure rather than in a case where nothing happens.
struct Case {
    const char* hazard;
    Target target;
    bool hurts;   // living targets lose health
    bool breaks;  // crates break, doors blow open
};

// GoogleTest finds this through argument-dependent lookup and prints it for a failing case, in
// place of the raw bytes of the struct.
std::ostream& operator<<(std::ostream& os, const Case& c) { return os << c.hazard << " against the " << Name(c.target); }

class HazardTargets : public HazardFixture, public ::testing::WithParamInterface<Case> {
protected:
    // Creates the hazard so that it reaches `aim`, then lets it play out.
    void Unleash(const std::string& hazard, engine::Vec2 aim) {
        if (hazard == "enemy bullet" || hazard == "player bullet") {
            // An unturned bullet flies along +x, so it starts 1.5 to the left: for an aim at x 0
            // that is x -1.5. One second then gives it 50 frames to arrive.
            engine::GameObject* bullet = Make("EnemyBullet", aim - engine::Vec2{1.5f, 0});
            // Both bullets come from one template and differ by this tag alone, so it has to be
            // set before a frame runs.
            if (hazard == "player bullet") bullet->SetTag("Player");
            Seconds(1.0f);
        } else if (hazard == "explosion") {
            Make("Explosion", aim);
            Seconds(0.5f);
        } else if (hazard == "hurt zone") {
            Make("HurtZone", aim);
            Seconds(0.2f);
        } else if (hazard == "enemy hurt zone") {
            Make("HurtZone", aim)->GetComponent<HurtZoneController>()->hurtsPlayer = false;
            Seconds(0.2f);
        } else if (hazard == "saw blade") {
            auto* saw = Make("Sawblade", {})->GetComponent<SawbladeController>();
            // Speed and offset are zeroed before Setup() hands over the anchor, so neither shifts
            // the blade from where the anchor, 1.25 left of the aim, puts it.
            saw->speed = 0;
            saw->offset = {};
            auto* anchor = engine::GameObject::Create("Anchor");
            anchor->transform().SetPosition({aim.x - 1.25f, aim.y, 0});
            saw->Setup(anchor);
            Seconds(0.2f);
        } else if (hazard == "laser") {
            Make("Laser", aim - engine::Vec2{3, 0});
            Seconds(2.0f);
        } else {
            ADD_FAILURE() << "no hazard " << hazard;
        }
    }
};

TEST_P(HazardTargets, HitsWhatItShould) {
    const Case& c = GetParam();
    Placed target = Place(c.target, {0, 0});
    Unleash(c.hazard, target.aim);
    // Both results are checked for each pairing: a bullet that breaks a crate must also leave
    // Hurt() false, and a hazard that starts to affect a further target fails here.
    EXPECT_EQ(target.Hurt(), c.hurts);
    EXPECT_EQ(target.Broken(), c.breaks);
}

// An enemy's bullet spares its own side but breaks crates; only blasts and fire open bomb doors.
INSTANTIATE_TEST_SUITE_P(EveryHazard, HazardTargets, ::testing::Values(
    Case{"enemy bullet", Target::Player, true, false},
    Case{"enemy bullet", Target::Enemy, false, false},
    Case{"enemy bullet", Target::Crate, false, true},
    Case{"enemy bullet", Target::Door, false, false},
    Case{"player bullet", Target::Player, false, false},
    Case{"player bullet", Target::Enemy, true, false},
    Case{"player bullet", Target::Crate, false, true},
    Case{"player bullet", Target::Door, false, false},
    Case{"explosion", Target::Player, true, false},
    Case{"explosion", Target::Enemy, true, false},
    Case{"explosion", Target::Crate, false, true},
    Case{"explosion", Target::Door, false, true},
    Case{"hurt zone", Target::Player, true, false},
    Case{"hurt zone", Target::Enemy, false, false},
    Case{"hurt zone", Target::Crate, false, false},
    Case{"hurt zone", Target::Door, false, false},
    Case{"enemy hurt zone", Target::Player, false, false},
    Case{"enemy hurt zone", Target::Enemy, true, false},
    Case{"enemy hurt zone", Target::Crate, false, false},
    Case{"enemy hurt zone", Target::Door, false, false},
    Case{"saw blade", Target::Player, false, false},
    Case{"saw blade", Target::Enemy, true, false},
    Case{"saw blade", Target::Crate, false, false},
    Case{"saw blade", Target::Door, false, false},
    Case{"laser", Target::Player, true, false},
    Case{"laser", Target::Enemy, false, false},
    Case{"laser", Target::Crate, false, false},
    Case{"laser", Target::Door, false, false}));

struct Side {
    const char* tag;
    float x;
};
std::ostream& operator<<(std::ostream& os, const Side& s) { return os << s.tag << " at x " << s.x; }

class BlastSides : public HazardFixture, public ::testing::WithParamInterface<Side> {};

TEST_P(BlastSides, FullDamageOnEntryAndAPushAway) {
    const Side side = GetParam();
    // The cast gives both arms of the conditional one type, since a player pointer and an enemy
    // pointer do not convert to each other.
    combat::life::LifeBase* life = std::string(side.tag) == "Player"
                                       ? static_cast<combat::life::LifeBase*>(Player({side.x, 0}))
                                       : Living<combat::life::EnemyBase>("Thing", side.tag, {side.x, 0}, 12);
    // The target gets a frame to settle before its health is read. The blast is made afterwards,
    // so the single Step() that follows it must bring the damage, the push and the stun.
    Step();
    const int before = life->GetCurrentHealth();
    auto* blast = Make("Explosion", {})->GetComponent<ExplosionController>();
    Step();
    EXPECT_EQ(life->GetCurrentHealth(), before - blast->damage);
    // The product is positive when velocity and position share a sign: at x -0.8 a push to the
    // left gives a negative velocity, and negative times negative passes.
    EXPECT_GT(life->GetRB2D()->velocity().x * side.x, 0) << "pushed away from the blast";
    EXPECT_TRUE(life->GetStunned());
    Seconds(0.6f);
    EXPECT_EQ(life->GetCurrentHealth(), before - blast->damage) << "one hit per blast";
}

// The player who kicked the bomb is hurt as much as the enemies, whatever side anyone is on.
INSTANTIATE_TEST_SUITE_P(EitherSide, BlastSides, ::testing::Values(
    Side{"Player", -0.8f}, Side{"Player", 0.8f}, Side{"Enemy", -0.8f}, Side{"Enemy", 0.8f}, Side{"NPC", 0.8f}));

TEST_F(HazardFixture, ABlastHurtsOnlyWhileItsHitAreaIsOn) {
    auto* blast = Make("Explosion", {})->GetComponent<ExplosionController>();
    // The object is expected to be destroyed during the test, so it is held by a Ref, which then
    // yields null, and not by a raw pointer.
    engine::Ref<engine::GameObject> object = blast->gameObject();
    Seconds(0.3f);  // past hitTime
    // At 0.5 from the centre it stands closer than the targets at 0.8 that BlastSides expects to
    // be hit, so distance cannot be what spares it.
    auto* late = Living<combat::life::EnemyBase>("Late", "Enemy", {0.5f, 0}, 12);
    Seconds(0.2f);
    EXPECT_EQ(late->GetCurrentHealth(), 12);
    // This comes on top of the half second already played, so the blast is well past its lifetime
    // when the Ref is tested.
    Seconds(blast->lifeTime);
    EXPECT_FALSE(object.Get()) << "gone after its lifetime";
}

TEST_F(HazardFixture, AProjectileThatDealsNoDamageNeitherShakesNorPoisons) {
    combat::life::test::TestPlayer* player = Player({0, 0});
    auto fire = [&] {
        engine::GameObject* bullet = Make("EnemyBullet", {-1.5f, 0});
        bullet->GetComponent<ProjectileController>()->poisonous = true;
        Seconds(0.6f);
    };
    player->SetInvulnerable(true);
    fire();
    EXPECT_EQ(camera.shakes, 0);
    EXPECT_EQ(player->poisoned, 0);
    player->SetInvulnerable(false);
    // The first shot may have moved the player. Putting it back at rest makes invulnerability the
    // one difference between the two shots.
    player->transform().SetPosition({0, 0, 0});
    player->GetRB2D()->SetVelocity({});
    Step();
    fire();
    // The counters are not reset between the shots, so a total of 1 belongs to the second shot
    // alone.
    EXPECT_EQ(camera.shakes, 1);
    EXPECT_EQ(player->poisoned, 1);
}

TEST_F(HazardFixture, ProjectilesFlyAimAndTakeEliteValues) {
    auto* bullet = Make("EnemyBullet", {})->GetComponent<ProjectileController>();
    auto* target = engine::GameObject::Create("Target");
    // Each direction turns the local x axis onto the target.
    for (const engine::Vec2 at : {engine::Vec2{3, 0}, engine::Vec2{0, 3}, engine::Vec2{-3, 0}, engine::Vec2{2, -2}}) {
        // No frame runs inside this loop, so the bullet stays at the origin and the target's
        // position is also the direction to it. For (2, -2) the unit vector is about (0.707,
        // -0.707).
        target->transform().SetPosition({at.x, at.y, 0});
        bullet->AimAtPlayer(target);
        const engine::Vec3 right = bullet->transform().Right();
        const engine::Vec2 want = at * (1.0f / at.Length());
        EXPECT_NEAR(right.x, want.x, 1e-4f);
        EXPECT_NEAR(right.y, want.y, 1e-4f);
    }
    bullet->damage = 3;
    // The damage becomes 3 × 1.5 = 4.5, and the whole number expected from it is 5, where plain
    // truncation would give 4.
    bullet->SetEliteValues(1.5f, engine::Color{1, 0, 0, 1}, 2, 2, true);
    EXPECT_EQ(bullet->damage, 5) << "rounded up";
    EXPECT_FLOAT_EQ(bullet->force, 12);
    EXPECT_FLOAT_EQ(bullet->transform().LocalScale().x, 2);
    EXPECT_TRUE(bullet->poisonous);
    EXPECT_EQ(bullet->GetSpriteRenderer()->color, (engine::Color{1, 0, 0, 1}));
    engine::Ref<engine::GameObject> object = bullet->gameObject();
    Seconds(bullet->lifetime + 0.1f);
    EXPECT_FALSE(object.Get()) << "dies after its lifetime";
}

}  // namespace
}  // namespace combat::hazards::test
