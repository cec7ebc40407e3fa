// The player character driven by scripted keys: walking, tripping, throwing,
// sleeping, poison, death after the stun and health carried between maps.
#include "character_fixture.h"

#include <algorithm>

#include "core/seams/train_run.h"
#include "engine/physics/rigidbody2d.h"
#include "player/character/tool_controller.h"
#include "player/progress/active_item_object.h"

namespace player::character::test {
namespace {

using engine::Vec2;

class PlayerControllerTest : public CharacterFixture {};

// Speed is checked from both sides: at least nine tenths of GetSpeed() to allow for drag, and no
// more than the full value.
TEST_F(PlayerControllerTest, WalksAtItsSpeedAndFacesTheWayItWalks) {
    ASSERT_NE(LoadMain(), nullptr);
    Input({"key down LeftArrow"}, 30);
    auto* rb = player->GetRB2D();
    ASSERT_NE(rb, nullptr);
    // Close to its speed (the body's slight drag takes a few percent).
    EXPECT_LT(rb->velocity().x, -0.9f * player->GetSpeed());
    EXPECT_GE(rb->velocity().x, -player->GetSpeed());
    EXPECT_NEAR(rb->velocity().y, 0, 1e-4f);
    EXPECT_EQ(player->GetFacing(), Vec2(-1, 0));
    EXPECT_TRUE(player->GetSpriteRenderer()->flipX);
    EXPECT_TRUE(player->GetAnimator()->GetBool("Running"));
    // A diagonal is made unit length: no faster than straight.
    Input({"key down UpArrow"}, 30);
    EXPECT_GT(rb->velocity().Length(), 0.9f * player->GetSpeed());
    // Left and up added together have a length of about 1.41, so an unscaled diagonal would break
    // this limit.
    EXPECT_LE(rb->velocity().Length(), player->GetSpeed());
    Input({"key up LeftArrow", "key up UpArrow"}, 30);
    EXPECT_NEAR(rb->velocity().Length(), 0, 0.01f);
    EXPECT_FALSE(player->GetAnimator()->GetBool("Running"));
}

// One timer serves both the trip and its cooldown. It starts at 1 s, the trip ends at 0.75 s, and
// a new one is possible at 0, about 60 frames after the press.
TEST_F(PlayerControllerTest, TripDashesForwardAndEndsAtTheAllowedMinimum) {
    ASSERT_NE(LoadMain(), nullptr);
    const float startX = player->transform().Position().x;
    Input({"key down Z"});
    EXPECT_TRUE(player->GetTripping());
    EXPECT_TRUE(player->GetAnimator()->GetBool("Tripping"));
    EXPECT_FALSE(player->CanMove());
    Input({"key up Z"}, 5);
    EXPECT_GT(player->transform().Position().x, startX + 0.1f);  // facing starts right
    // The trip ends once the timer falls from 1 to 0.75 s: about 15 frames.
    Step(12);
    EXPECT_FALSE(player->GetTripping());
    // Still cooling down: a second press does nothing until the timer reaches 0.
    Press("Z");
    EXPECT_FALSE(player->GetTripping());
    // With the frames above this makes 70 since the first press, past the full second of the
    // timer.
    Step(50);
    Press("Z");
    EXPECT_TRUE(player->GetTripping());
}

// Trinkets the test controls. The held list can be changed while the player is running, and the
// bonus values are fixed numbers that the tests calculate with.
struct Trinkets : core::seams::PlayerTrinkets {
    std::vector<core::seams::PlayerTrinket> held;
    bool Has(core::seams::PlayerTrinket t) const override { return std::find(held.begin(), held.end(), t) != held.end(); }
    float GetCoffeeSpeedMultiplier() const override { return 1.5f; }
    int GetBullHornsDamage() const override { return 3; }
    float GetBullHornsKnockback() const override { return 6; }
};

TEST_F(PlayerControllerTest, BullHornsTripHurtsWithTheModifierAppliedOnceUntilItEnds) {
    Trinkets trinkets;
    trinkets.held = {core::seams::PlayerTrinket::BullHorns};
    // The seam is shared and keeps a pointer to this local object, so it is disconnected again at
    // the end of the test.
    core::base::Seam<core::seams::PlayerTrinkets>::Connect(&trinkets);
    ASSERT_NE(LoadMain(), nullptr);
    Press("Z");
    // 3 is the horns' damage. An exact match shows that the options' modifier was applied once,
    // although the trip has already run for two frames.
    EXPECT_EQ(player->contactDamage, 3 * options->GetDamageModifier());
    EXPECT_EQ(player->contactKnockback, 6);
    EXPECT_TRUE(player->GetStunResistant());
    // Together with the two frames of Press this passes the 15 frames a trip lasts, so damage and
    // stun resistance must be back to normal.
    Step(20);
    EXPECT_FALSE(player->GetTripping());
    EXPECT_EQ(player->contactDamage, 0);
    EXPECT_FALSE(player->GetStunResistant());
    core::base::Seam<core::seams::PlayerTrinkets>::Connect(nullptr);
}

// The first trip is made with nothing held and gives the speed the second is measured against. The
// trinkets are added between the two.
TEST_F(PlayerControllerTest, CoffeeSpeedsUpAndWingsDoubleTheTrip) {
    Trinkets trinkets;
    core::base::Seam<core::seams::PlayerTrinkets>::Connect(&trinkets);
    ASSERT_NE(LoadMain(), nullptr);
    Press("Z");
    const float plain = player->GetRB2D()->velocity().x;
    // Waits out the one-second cooldown; otherwise the next press would be ignored.
    Step(70);
    trinkets.held = {core::seams::PlayerTrinket::FairyWings, core::seams::PlayerTrinket::Coffee};
    Press("Z");
    // Coffee is held too but must not affect the trip: with its 1.5 on top the speed would be
    // three times the plain one, not twice.
    EXPECT_NEAR(player->GetRB2D()->velocity().x, 2 * plain, 0.1f * plain);
    Step(70);
    Input({"key down RightArrow"}, 40);
    // The limit is 1.26 times GetSpeed(): below the 1.5 that coffee gives, to allow for drag, yet
    // out of reach at normal speed.
    EXPECT_GT(player->GetRB2D()->velocity().x, 1.4f * 0.9f * player->GetSpeed());
    core::base::Seam<core::seams::PlayerTrinkets>::Connect(nullptr);
}

TEST_F(PlayerControllerTest, ThrowsTheEquippedItemOnlyOnceAToolIsGone) {
    ASSERT_NE(LoadMain(), nullptr);
    Press("X");
    EXPECT_FALSE(player->UsingTool()) << "nothing equipped, nothing thrown";
    player->PickupItem(Asset<progress::ActiveItemObject>("active_sword"), false);
    EXPECT_EQ(player->GetActiveItemObject(), Asset<progress::ActiveItemObject>("active_sword"));
    // A short tap turns the player upwards, and the throw further down must go that way.
    Input({"key down UpArrow"});
    Input({"key up UpArrow"});
    Press("X");
    ASSERT_TRUE(player->UsingTool());
    auto* tool = dynamic_cast<ToolController*>(player->GetCurrentTool());
    ASSERT_NE(tool, nullptr);
    EXPECT_EQ(tool->gameObject()->tag(), "Player");
    EXPECT_FALSE(player->CanMove());
    // Kept to recognise the tool: the second press must find this same object still in use.
    const engine::GameObject* first = tool->gameObject();
    Step(3);
    EXPECT_GT(first->transform().Position().y, player->transform().Position().y) << "thrown the way it faces";
    Press("X");
    EXPECT_EQ(dynamic_cast<ToolController*>(player->GetCurrentTool())->gameObject(), first);
    Step(70);  // the sword's lifetime is 1 s
    EXPECT_FALSE(player->UsingTool());
    Press("X");
    EXPECT_TRUE(player->UsingTool());
}

TEST_F(PlayerControllerTest, HeldAimStickThrowsAgainAsSoonAsTheToolIsGone) {
    ASSERT_NE(LoadMain(), nullptr);
    player->PickupItem(Asset<progress::ActiveItemObject>("active_pie"), false);  // lifetime 0.5 s
    Input({"pad 0 added gamepad Test Pad"});
    // Walk right while aiming up (SDL's y is positive downwards).
    Input({"pad 0 axis leftx 1", "pad 0 axis righty -1"});
    ASSERT_TRUE(player->UsingTool());
    EXPECT_EQ(player->GetFacing(), Vec2(0, 1)) << "the aim wins over the walk";
    // The first pie is already in the air, so counting starts at one, and a throw counts when a
    // tool appears after a frame without one.
    int throws = 1;
    bool flying = true;
    // 100 frames are about 1.67 s. With a life of 30 frames per pie, throws near frames 0, 30, 60
    // and 90 give four at most, and three if the gaps push the last one out.
    for (int frame = 0; frame < 100; ++frame) {
        Step();
        if (player->UsingTool() && !flying) ++throws;
        flying = player->UsingTool();
    }
    EXPECT_GE(throws, 3) << "one every half second or so";
    EXPECT_LE(throws, 4);
    // A stick at rest below 0.25 on each axis counts as no aim.
    Input({"pad 0 axis righty -0.2", "pad 0 axis leftx 0"}, 40);
    // The 40 frames above outlast the 30-frame life of a pie still in flight, so a tool seen here
    // would be a new throw.
    EXPECT_FALSE(player->UsingTool());
}

TEST_F(PlayerControllerTest, FallsAsleepAfterIdleAndWakesOnInput) {
    ASSERT_NE(LoadMain(), nullptr);
    // Stops ten frames short of the sleep time, and the next step goes ten frames past it, so the
    // moment is pinned without relying on the exact frame.
    Step(static_cast<int>(player->sleepTime * 60) - 10);
    EXPECT_FALSE(player->GetSleeping());
    Step(20);
    EXPECT_TRUE(player->GetSleeping());
    EXPECT_TRUE(player->GetAnimator()->GetBool("Sleeping"));
    Input({"key down RightArrow"});
    EXPECT_FALSE(player->GetSleeping());
    Input({"key up RightArrow"}, 60);
    EXPECT_FALSE(player->GetSleeping()) << "the idle time starts over";
}

// Four ticks of 2 points take 8 from the full 12 within the 70 frames. Starting from 3, the first
// tick leads to 1 and the others take nothing more.
TEST_F(PlayerControllerTest, PoisonTicksFourTimesAndNeverKills) {
    ASSERT_NE(LoadMain(), nullptr);
    const int full = player->GetCurrentHealth();
    ASSERT_EQ(full, 12);
    player->Poison();
    EXPECT_TRUE(player->GetPoisoned());
    Step(70);
    EXPECT_EQ(player->GetCurrentHealth(), full - 8);
    EXPECT_FALSE(player->GetPoisoned());
    EXPECT_EQ(progress->GetCurrentHealth(), full - 8) << "the progress follows";
    EXPECT_FALSE(player->GetStunned()) << "poison ticks stun nobody";

    // From 3 points: ticks stop at 1.
    player->SetCurrentHealth(3);
    player->Poison();
    Step(70);
    EXPECT_EQ(player->GetCurrentHealth(), 1);
    EXPECT_FALSE(player->GetDead());
}

TEST_F(PlayerControllerTest, PoisonWaitsWhileStunned) {
    ASSERT_NE(LoadMain(), nullptr);
    ASSERT_TRUE(player->TakeDamage("Enemy", 1, {}, true, true));
    ASSERT_TRUE(player->GetStunned());
    player->Poison();
    // Still inside the stun, which lasts 30 frames. The 11 is the full 12 less the hit itself.
    Step(20);
    EXPECT_EQ(player->GetCurrentHealth(), 11) << "no tick during the stun";
    // 100 frames in all cover 30 of stun and 60 of poison, so all four ticks have landed: 11 less
    // 8 is 3.
    Step(80);  // the stun ends at 0.5 s, then the poison runs its second
    EXPECT_EQ(player->GetCurrentHealth(), 11 - 8);
}

// A hit of 99 brings health to 0 and not below. Death waits for the end of the stun at 30 frames,
// so the checks are made at 25 and at 35.
TEST_F(PlayerControllerTest, DiesWhenTheStunEndsAndStaysStill) {
    ASSERT_NE(LoadMain(), nullptr);
    ASSERT_TRUE(player->TakeDamage("Enemy", 99, {3, 0}, true, true));
    EXPECT_EQ(player->GetCurrentHealth(), 0);
    EXPECT_FALSE(player->GetDead()) << "not before the stun ends";
    EXPECT_TRUE(player->GetAnimator()->GetBool("Hurt"));
    Step(25);
    EXPECT_FALSE(player->GetDead());
    Step(10);
    EXPECT_TRUE(player->GetDead());
    EXPECT_TRUE(progress->GetDead());
    EXPECT_TRUE(player->GetAnimator()->GetBool("Dead"));
    EXPECT_FALSE(player->GetAnimator()->GetBool("Hurt"));
    EXPECT_FALSE(player->GetStunned());
    // Taken at the moment of death. The knockback may still carry the body a little, but a full
    // second of the held key must not make it walk.
    const auto at = player->transform().Position();
    Input({"key down RightArrow"}, 60);
    EXPECT_FALSE(player->CanMove());
    EXPECT_NEAR(player->GetRB2D()->velocity().x, 0, 0.5f) << "the body comes to rest";
    EXPECT_LT(player->transform().Position().x, at.x + 1.5f);
}

// The player object goes away with Main and the progress object keeps the number: 12 less 5 is 7.
// The second round adds 2 and shows that healing is carried over as well.
TEST_F(PlayerControllerTest, HealthIsCarriedBetweenTwoMapLoads) {
    ASSERT_NE(LoadMain(), nullptr);
    ASSERT_TRUE(player->TakeDamage("Enemy", 5, {}, false, true));
    EXPECT_EQ(progress->GetCurrentHealth(), 7);
    UnloadMain();
    ASSERT_NE(LoadMain(), nullptr);
    EXPECT_EQ(player->GetMaxHealth(), 12);
    EXPECT_EQ(player->GetCurrentHealth(), 7);
    player->Heal(2);
    UnloadMain();
    ASSERT_NE(LoadMain(), nullptr);
    EXPECT_EQ(player->GetCurrentHealth(), 9);
}

TEST_F(PlayerControllerTest, ConfusionReversesWalkingAndAim) {
    ASSERT_NE(LoadMain(), nullptr);
    // The player's own object serves as the source of the confusion, which spares the test another
    // object.
    player->SetObjectConfusingPlayer(player->gameObject());
    Input({"key down RightArrow"}, 20);
    EXPECT_EQ(player->GetFacing(), Vec2(-1, 0));
    EXPECT_LT(player->GetRB2D()->velocity().x, -1);
}

TEST_F(PlayerControllerTest, KickHoldsThePlayerUntilItEndsOrAHitLands) {
    ASSERT_NE(LoadMain(), nullptr);
    player->Kick();
    EXPECT_TRUE(player->GetKicking());
    EXPECT_TRUE(player->GetAnimator()->GetBool("Kicking"));
    // 20 frames of a 30-frame kick. The key stays down, so walking must resume by itself once the
    // kick ends.
    Input({"key down RightArrow"}, 20);
    EXPECT_FALSE(player->CanMove());
    EXPECT_NEAR(player->GetRB2D()->velocity().x, 0, 0.01f) << "no walking during a kick";
    Step(15);  // kickTime 0.5 s
    EXPECT_FALSE(player->GetKicking());
    EXPECT_FALSE(player->GetAnimator()->GetBool("Kicking"));
    EXPECT_GT(player->GetRB2D()->velocity().x, 1) << "walks on once it ends";
    Input({"key up RightArrow"});
    player->Kick();
    ASSERT_TRUE(player->TakeDamage("Enemy", 1, {}, false, true));
    EXPECT_FALSE(player->GetKicking()) << "a hit cuts the kick short";
}

TEST_F(PlayerControllerTest, ScaredFacesWhatScaresItAndCannotMoveOrTrip) {
    // Placed to the left of the player, who starts at the origin, so the expected facing is (-1,
    // 0).
    const engine::json ghost = {{"name", "Ghost"}, {"position", {-2, 0, 0}}};
    ASSERT_NE(LoadMain(engine::json::array({ghost})), nullptr);
    engine::GameObject* scary = Find("Ghost");
    player->SetScaredObject(scary);
    Step();
    EXPECT_EQ(player->GetFacing(), Vec2(-1, 0));
    EXPECT_TRUE(player->GetAnimator()->GetBool("Scared"));
    EXPECT_FALSE(player->CanMove());
    Press("Z");
    EXPECT_FALSE(player->GetTripping());
    // Puts both at the same spot to test the tie, where there is no left or right to go by.
    scary->transform().SetPosition(player->transform().Position());
    Step();
    EXPECT_EQ(player->GetFacing(), Vec2(1, 0)) << "level with the player counts as to the right";
    player->SetScaredObject(nullptr);
    Step();
    EXPECT_FALSE(player->GetAnimator()->GetBool("Scared"));
    EXPECT_TRUE(player->CanMove());
}

TEST_F(PlayerControllerTest, GodModeRefillsHealthEveryFrame) {
    ASSERT_NE(LoadMain(), nullptr);
    options->SetGod(1);
    Step();
    // The hit still counts and returns true. God mode does not block damage but fills health up
    // again on the next frame.
    EXPECT_TRUE(player->TakeDamage("Enemy", 5, {}, false, true));
    Step();
    EXPECT_EQ(player->GetCurrentHealth(), 12);
}

}  // namespace
}  // namespace player::character::test
