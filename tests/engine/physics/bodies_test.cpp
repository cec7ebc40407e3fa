// Bodies: forces, impulses, drag, mass, body types, constraints, and the
// exchange of poses with transforms.
#include <cmath>

#include "engine/base/log.h"
#include "physics_test_support.h"

using namespace physics_test;

namespace {
// Length of one physics step. The expected values are built from it, so they follow the constant,
// while step counts elsewhere (40 steps for 0.8 s) rest on it being 0.02 s.
constexpr float h = Time::kFixedDeltaTime;
}

// Each row gets a fresh world and exactly one step, so the final velocity holds a single push and
// nothing carried over from the row before. No row makes room for gravity: the axis that isn't
// pushed must end at 0.
TEST(Bodies, ForceAndImpulseAfterOneStep) {
    struct Case {
        const char* name;
        bool box;        // the shape must not change the mass
        float mass;
        // Decides how push is read: a Force is spread over the step and scaled by h, an Impulse
        // changes the velocity by push / mass whatever the step length.
        ForceMode2D mode;
        Vec2 push;
        float drag;
        Vec2 expect;
    };
    // With h = 0.02 the rows give 10 * 0.02 = 0.2, -50 * 0.02 / 2 = -0.5, (3, 4), 8 / 4 = 2 and,
    // with drag 5, 10 / (1 + 0.1) = about 9.09.
    const Case cases[] = {
        {"force: dv = F h / m", false, 1, ForceMode2D::Force, {10, 0}, 0, {10 * h, 0}},
        {"force on a big box of mass 2", true, 2, ForceMode2D::Force, {0, -50}, 0, {0, -50 * h / 2}},
        {"impulse: dv = J / m", false, 1, ForceMode2D::Impulse, {3, 4}, 0, {3, 4}},
        {"impulse on mass 4", true, 4, ForceMode2D::Impulse, {8, 0}, 0, {2, 0}},
        {"drag: v / (1 + h drag) after the push", false, 1, ForceMode2D::Impulse, {10, 0}, 5, {10 / (1 + h * 5), 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        GameObject* go = w.Object("body", {0, 0});
        auto* rb = go->AddComponent<Rigidbody2D>();
        // The 3 by 3 box has area 9, so a mass worked out from the shape would not come to the 2
        // or 4 these rows set. The collider goes on before SetMass, and the set value must win.
        if (c.box) go->AddComponent<BoxCollider2D>()->SetSize({3, 3});
        else go->AddComponent<CircleCollider2D>();
        rb->SetMass(c.mass);
        rb->SetDrag(c.drag);
        rb->AddForce(c.push, c.mode);
        w.rt.Frame(h);
        EXPECT_NEAR(rb->velocity().x, c.expect.x, 1e-5);
        EXPECT_NEAR(rb->velocity().y, c.expect.y, 1e-5);
    }
}

TEST_F(PhysicsFixture, AForceActsForOneStepOnly) {
    auto* rb = Ball("A", {0, 0})->GetComponent<Rigidbody2D>();
    rb->AddForce({10, 0});
    // The force of 10 is spent in the first step and gives 0.2. If it were still there in the
    // second, the velocity would read 0.4.
    rt.Frame(2 * h);  // two physics steps in one frame
    EXPECT_EQ(physics.stepCount(), 2u);
    EXPECT_NEAR(rb->velocity().x, 10 * h, 1e-5);
}

TEST_F(PhysicsFixture, TransformTeleportsTheBodyAndKeepsItsVelocity) {
    GameObject* a = Ball("A", {0, 0});
    auto* rb = a->GetComponent<Rigidbody2D>();
    a->transform().SetPosition({0, 0, 3});
    rb->SetVelocity({1, 0});
    Step();
    EXPECT_NEAR(a->transform().Position().x, h, 1e-5);
    // The new pose must reach the body before the step integrates, giving 10 + 1 * 0.02. If the
    // body's old pose won instead, x would come out as 0.04.
    a->transform().SetPosition({10, -2, 3});
    Step();
    EXPECT_NEAR(a->transform().Position().x, 10 + h, 1e-5);
    EXPECT_NEAR(a->transform().Position().y, -2, 1e-5);
    EXPECT_FLOAT_EQ(a->transform().Position().z, 3);  // depth stays
    EXPECT_NEAR(rb->velocity().x, 1, 1e-5);
    EXPECT_NEAR(rb->position().x, 10 + h, 1e-5);
}

TEST_F(PhysicsFixture, BodyUnderAMovingParentIsWrittenInWorldSpace) {
    GameObject* root = Object("Map", {100, 50});
    root->transform().SetLocalScale({2, 2, 1});
    GameObject* a = Object("A", {0, 0}, root);
    // Local (1, 1) under a parent at (100, 50) with scale 2 is world (102, 52). The velocity is in
    // world units, so one step adds 0.2 to the world x but only 0.1 to the local x.
    a->transform().SetLocalPosition({1, 1, 0});
    auto* rb = a->AddComponent<Rigidbody2D>();
    a->AddComponent<CircleCollider2D>();
    rb->SetVelocity({10, 0});
    Step();
    EXPECT_NEAR(a->transform().Position().x, 102 + 10 * h, 1e-4);
    EXPECT_NEAR(a->transform().LocalPosition().x, 1 + 5 * h, 1e-4);
    // The probe sits 0.9 from the centre, between the unscaled radius 0.5 and the scaled radius 1,
    // so it hits only if the parent's scale reached the shape.
    EXPECT_TRUE(Physics2D::OverlapPoint({102 + 10 * h + 0.9f, 52}));  // radius 0.5 scaled by 2
}

TEST_F(PhysicsFixture, RotationIsWrittenBackEvenWhenMirrored) {
    for (float sx : {1.0f, -1.0f}) {
        SCOPED_TRACE(sx);
        // The two passes share one world, so the objects stand at y = 10 and y = -10, too far
        // apart to meet.
        GameObject* a = Object(sx > 0 ? "plain" : "mirrored", {0, 10 * sx});
        a->transform().SetLocalScale({sx, 1, 1});
        auto* rb = a->AddComponent<Rigidbody2D>();
        a->AddComponent<BoxCollider2D>();
        // The starting angle is read rather than taken as 0, because a mirrored scale may show up
        // as a rotation. The checks below compare against this value.
        const float before = rb->rotation();
        // Without angular damping one step turns the body by exactly 90 * 0.02 = 1.8 degrees.
        rb->SetAngularDrag(0);
        rb->SetAngularVelocity(90);
        Step();
        EXPECT_NEAR(rb->rotation() - before, 90 * h, 1e-3);
        EXPECT_NEAR(a->transform().RotationZ(), rb->rotation(), 1e-3);
        a->transform().SetLocalEulerAngles({0, 0, 0});  // and a transform rotation turns the body back
        // The spin has to stop first, or the step would add another 1.8 degrees to the angle just
        // set on the transform.
        rb->SetAngularVelocity(0);
        Step();
        EXPECT_NEAR(rb->rotation(), before, 1e-3);
    }
}

TEST_F(PhysicsFixture, KinematicSwitch) {
    // The wall covers x from 1.5 to 2.5, right across the ball's way from 0 to 4, so arriving at 4
    // means nothing slowed it.
    Wall("W", {2, 0}, {1, 4});
    GameObject* a = Ball("A", {0, 0});
    auto* rb = a->GetComponent<Rigidbody2D>();
    rb->SetVelocity({5, 0});
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    EXPECT_TRUE(rb->isKinematic());
    rb->AddForce({1000, 0});  // forces and impulses do not move a kinematic body
    rb->AddForce({1000, 0}, ForceMode2D::Impulse);
    Step(40);  // 0.8 s at 5 units/s: straight through the static wall
    EXPECT_NEAR(a->transform().Position().x, 4, 1e-3);
    EXPECT_TRUE(TakeLog().empty());  // kinematic and static never touch
    // Standing still for five steps shows that the pushes above were dropped and not stored up to
    // act later.
    rb->SetVelocity({});
    Step(5);
    EXPECT_NEAR(a->transform().Position().x, 4, 1e-3);
    rb->SetBodyType(RigidbodyType2D::Dynamic);
    // The impulse shows in the velocity at once, with no step between. A result of 2 also proves
    // that the mass came back and that no earlier push was released by the switch.
    rb->AddForce({2, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-5);  // mass 1 again
}

TEST_F(PhysicsFixture, KinematicMovePositionPushesAndLeavesNoVelocity) {
    GameObject* k = Ball("K", {0, 0});
    auto* rb = k->GetComponent<Rigidbody2D>();
    rb->SetBodyType(RigidbodyType2D::Kinematic);
    // Radii of 0.5 leave a gap of 0.1 between the balls, and the move to 0.5 takes K 0.4 into D. A
    // bare teleport would leave Box2D to part them by position correction, which gives D no
    // velocity, so the last check tells a real push from a jump.
    GameObject* d = Ball("D", {1.1f, 0});
    rb->MovePosition({0.5f, 0});
    Step();
    EXPECT_NEAR(k->transform().Position().x, 0.5f, 1e-4);
    EXPECT_NEAR(rb->velocity().x, 0, 1e-6);
    EXPECT_GT(d->GetComponent<Rigidbody2D>()->velocity().x, 0);  // shoved out of the way
}

TEST_F(PhysicsFixture, FrozenBodyHoldsAndUnfreezesKeepingRotationFrozen) {
    GameObject* melon = Ball("Melon", {0, 0});
    auto* rb = melon->GetComponent<Rigidbody2D>();
    rb->SetConstraints(RigidbodyConstraints2D::FreezeAll);
    GameObject* pusher = Ball("Pusher", {-1.2f, 0});
    for (int i = 0; i < 30; ++i) {
        // Set again every step because the contact takes the velocity away. Unblocked, 30 steps at
        // 3 units/s would cover 1.8 units and end at x = 0.6; blocked, the balls meet with the
        // pusher near x = -1.
        pusher->GetComponent<Rigidbody2D>()->SetVelocity({3, 0});
        rb->AddForce({0, 50}, ForceMode2D::Impulse);
        Step();
    }
    EXPECT_NEAR(melon->transform().Position().x, 0, 1e-4);
    EXPECT_NEAR(melon->transform().Position().y, 0, 1e-4);
    EXPECT_EQ(rb->velocity(), Vec2{});
    EXPECT_LT(pusher->transform().Position().x, -0.9f);  // blocked as by a wall
    EXPECT_TRUE(melon->GetComponent<CircleCollider2D>()->IsTouching(*pusher->GetComponent<CircleCollider2D>()));

    // Replaces FreezeAll, so position is free again while rotation stays locked. The 30 upward
    // impulses must not surface now: one step at speed 1 moves the melon by just 0.02, and the
    // spin of 90 has no effect.
    rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
    EXPECT_TRUE(rb->freezeRotation());
    rb->SetVelocity({0, 1});
    rb->SetAngularVelocity(90);
    Step();
    EXPECT_NEAR(melon->transform().Position().y, h, 1e-4);
    EXPECT_NEAR(rb->rotation(), 0, 1e-6);
}

TEST_F(PhysicsFixture, MassIsExactAndSurvivesShapeChanges) {
    GameObject* a = Object("A", {0, 0});
    auto* rb = a->AddComponent<Rigidbody2D>();
    auto* circle = a->AddComponent<CircleCollider2D>();
    rb->SetMass(3);
    // Each change from here on alters the area or the set of shapes, which is when Box2D would
    // work out a new mass. A circle of radius 4 alone has an area of about 50, far from the 3 that
    // must hold.
    circle->SetRadius(4);                            // in place
    a->AddComponent<EdgeCollider2D>();               // no area at all
    a->GetComponent<CircleCollider2D>()->SetIsTrigger(true);  // fixtures rebuilt
    a->transform().SetLocalScale({5, 5, 1});
    Step();
    rb->AddForce({6, 0}, ForceMode2D::Impulse);
    EXPECT_NEAR(rb->velocity().x, 2, 1e-5);
    float boxMass = 0;
    // Reads the mass from Box2D itself, since the velocity check shows only what the wrapper makes
    // of it. The test creates a single dynamic body, so the loop can't pick up a wrong one.
    for (const b2Body* b = physics.world().GetBodyList(); b; b = b->GetNext())
        if (b->GetType() == b2_dynamicBody) boxMass = b->GetMass();
    EXPECT_NEAR(boxMass, 3, 1e-5);
}

TEST_F(PhysicsFixture, CollidersFollowTheirNearestBody) {
    GameObject* parent = Object("P", {0, 0});
    GameObject* child = Object("C", {0, 0}, parent);
    child->transform().SetLocalPosition({2, 0, 0});
    auto* col = child->AddComponent<CircleCollider2D>();
    EXPECT_EQ(col->attachedRigidbody(), nullptr);  // static of its own
    EXPECT_TRUE(Physics2D::OverlapPoint({2, 0}));

    auto* rb = parent->AddComponent<Rigidbody2D>();  // added later: the child's shape moves onto it
    EXPECT_EQ(col->attachedRigidbody(), rb);
    rb->SetVelocity({1, 0});
    // The child has no body of its own, so its move from 2 to 3 comes from the parent. The empty
    // point at (2, 0) afterwards shows that the old static shape was not left behind.
    Step(50);  // one second
    EXPECT_NEAR(child->transform().Position().x, 3, 1e-3);
    EXPECT_TRUE(Physics2D::OverlapPoint({3, 0}));
    EXPECT_FALSE(Physics2D::OverlapPoint({2, 0}));

    // The shape has to be placed anew on the same body, as its offset from it changed from (2, 0)
    // to (0, 5). The parent is still moving, so the probe takes its x after the step.
    child->transform().SetLocalPosition({0, 5, 0});  // moved relative to the body
    Step();
    EXPECT_TRUE(Physics2D::OverlapPoint({parent->transform().Position().x, 5}));

    child->SetParent(nullptr);  // out from under the body: static again
    Step();
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    EXPECT_EQ(rb->attachedColliderCount(), 0);

    child->SetParent(parent);  // and back
    Step();
    EXPECT_EQ(col->attachedRigidbody(), rb);
    // Takes effect without a step: the checks that follow run straight away. The body count falls
    // to 0 although the collider stays in the world, so that count leaves out whatever holds
    // static colliders.
    rb->SetEnabled(false);  // the body goes: the collider stays, static
    EXPECT_EQ(col->attachedRigidbody(), nullptr);
    EXPECT_TRUE(col->IsInWorld());
    EXPECT_EQ(physics.bodyCount(), 0u);
}

TEST_F(PhysicsFixture, StaticColliderMovesWithItsTransformAndScale) {
    GameObject* zone = Wall("Zone", {0, 0}, {1, 1}, true);
    GameObject* a = Ball("A", {5, 0}, 0.1f);
    Step(2);
    EXPECT_TRUE(TakeLog().empty());
    zone->transform().SetPosition({5, 0, 0});
    Step();
    EXPECT_FALSE(TakeLog().empty());
    // At scale 0.1 the zone covers x from 4.95 to 5.05, and the ball moved to 5.2 starts at 5.1.
    // At full size the zone would reach 5.5 and still overlap, so the exit depends on the new
    // scale being applied.
    zone->transform().SetLocalScale({0.1f, 0.1f, 1});  // shrinks away from the ball's edge...
    a->transform().SetPosition({5.2f, 0, 0});
    Step();
    Log l = TakeLog();
    EXPECT_NE(std::find(l.begin(), l.end(), "A:TriggerExit:Zone"), l.end());
    // A half width of 1.5 puts the zone from 3.5 to 6.5, over a ball that did not move.
    zone->transform().SetLocalScale({3, 3, 1});  // ...and grows back over it
    Step();
    l = TakeLog();
    EXPECT_NE(std::find(l.begin(), l.end(), "A:TriggerEnter:Zone"), l.end());
}

TEST_F(PhysicsFixture, ShapesOfEveryKind) {
    struct Probe {
        Vec2 point;
        bool inside;
    };
    auto check = [&](const char* name, std::initializer_list<Probe> probes) {
        SCOPED_TRACE(name);
        for (const Probe& p : probes)
            EXPECT_EQ(Physics2D::OverlapPoint(p.point) != nullptr, p.inside) << p.point.x << ", " << p.point.y;
    };
    GameObject* g = Object("capsule", {0, 0});
    auto* capsule = g->AddComponent<CapsuleCollider2D>();
    capsule->SetSize({1, 3});
    // The caps have radius 0.5 around (0, 1) and (0, -1). The point (0.45, 1.4) is about 0.6 from
    // the upper centre, so it lies outside, though a plain 1 by 3 box would hold it.
    check("vertical capsule", {{{0, 1.4f}, true}, {{0.45f, 0}, true}, {{0.45f, 1.4f}, false}, {{0, 1.6f}, false}});
    capsule->SetDirection(CapsuleDirection2D::Horizontal);
    capsule->SetSize({3, 1});
    check("horizontal capsule", {{{1.4f, 0}, true}, {{0, 1.4f}, false}});
    GameObject::Destroy(g);
    Step();

    g = Object("L", {10, 0});
    auto* poly = g->AddComponent<PolygonCollider2D>();  // an L: not convex
    // The probe 1.5, 1.5 from the origin falls in the notch of the L, so treating the shape as its
    // bounding box would fail the check.
    poly->SetPoints({{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}});
    check("concave polygon", {{{10.5f, 1.5f}, true}, {{11.5f, 0.5f}, true}, {{11.5f, 1.5f}, false}});
    // Flipping x reverses the winding of the points. World x = 9.5 is now local 0.5, in the
    // upright arm, and 8.5 is local 1.5, in the notch.
    g->transform().SetLocalScale({-1, 1, 1});  // mirrored: still a valid shape
    Step();
    check("mirrored polygon", {{{9.5f, 1.5f}, true}, {{8.5f, 1.5f}, false}});

    GameObject* edgeObj = Object("edge", {0, -10});
    edgeObj->AddComponent<EdgeCollider2D>()->SetPoints({{-3, 0}, {3, 0}});
    // A ball dropped on the line from either side stops on it.
    for (float side : {1.0f, -1.0f}) {
        // Starting at x = 2 and x = -2 keeps the two balls clear of each other. Each has 1.5 units
        // to go at speed 5, about 0.3 s, so one second is enough to come to rest half a unit from
        // the line, or to be far past it if the edge let one side through.
        GameObject* b = Ball(side > 0 ? "above" : "below", {side * 2, -10 + side * 2});
        b->GetComponent<Rigidbody2D>()->SetVelocity({0, -side * 5});
    }
    Step(50);
    EXPECT_NEAR(Find("above")->transform().Position().y, -9.5f, 0.02f);
    EXPECT_NEAR(Find("below")->transform().Position().y, -10.5f, 0.02f);
}

TEST_F(PhysicsFixture, DegenerateShapesAreLeftOutWithAWarning) {
    // Has to exist before the colliders are set up, or their warnings would be missed.
    LogCapture logs;
    GameObject* g = Object("flat", {0, 0});
    g->AddComponent<Rigidbody2D>();
    g->AddComponent<BoxCollider2D>()->SetSize({0, 1});
    // Three points on one line enclose no area. The other shapes fail in their own ways: a box
    // without width, an edge with a single point and a circle without radius.
    g->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {1, 1}, {2, 2}});
    g->AddComponent<EdgeCollider2D>()->SetPoints({{1, 1}});
    g->AddComponent<CircleCollider2D>()->SetRadius(0);
    Step(3);
    EXPECT_GE(logs.Count("too small or flat"), 4u);
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    // A shape that was left out must come back as soon as its size is usable; the query that
    // follows runs without a step.
    g->GetComponent<BoxCollider2D>()->SetSize({1, 1});  // fixed at run time
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
}
