// Contact callbacks: which events fire, when, and to whom.
#include <algorithm>

#include "engine/base/log.h"
#include "physics_test_support.h"

using namespace physics_test;

namespace {

// A ball of radius 0.5 at x = -0.005 rests against a unit box at x = 1:
// within Box2D's contact skin, so the solid contact holds without pushing.
constexpr Vec2 kResting{-0.005f, 0};

// One step of a case. The change made by before is already in place when the step runs, so expect
// holds what that same step reports.
struct Phase {
    std::function<void(PhysicsWorld&)> before;  // runs before the step
    Log expect;                                // the step's callbacks
};
// A scenario in its own world: setup runs once, then the phases run in order, each building on the
// state left by the one before.
struct Case {
    const char* name;
    std::function<void(PhysicsWorld&)> setup;
    std::vector<Phase> phases;
    bool ordered = false;  // else compared as sets (pair order follows Box2D's)
};

// Works on a copy and keeps duplicates, so an event delivered twice still fails a comparison that
// ignores order.
Log Sorted(Log l) {
    std::sort(l.begin(), l.end());
    return l;
}

// For phases that only let a step pass.
void Nothing(PhysicsWorld&) {}

}  // namespace

// Each log entry reads receiver:event:other, so a contact heard by both sides gives two entries.
// Empty expectations matter as much as filled ones: they prove that an exit comes once and that
// nothing follows it.
TEST(Contacts, EventTable) {
    std::vector<Case> cases = {
        {"solid: enter once, stay every later step, exit when parted",
         [](PhysicsWorld& w) {
             // The ball's right edge is at 0.495 and the box starts at 0.5. Neither is pushed
             // away, so the contact lasts until the fourth phase moves the ball.
             w.Ball("A", kResting);
             w.Wall("B", {1, 0}, {1, 1});
         },
         {{Nothing, {"A:CollisionEnter:B", "B:CollisionEnter:A"}},
          {Nothing, {"A:CollisionStay:B", "B:CollisionStay:A"}},
          {Nothing, {"A:CollisionStay:B", "B:CollisionStay:A"}},
          {[](PhysicsWorld& w) { w.Find("A")->transform().SetPosition({-5, 0, 0}); },
           {"A:CollisionExit:B", "B:CollisionExit:A"}},
          {Nothing, {}}}},
        {"trigger: enter, stay, exit; overlap present at creation enters on the first step",
         [](PhysicsWorld& w) {
             w.Wall("T", {0, 0}, {2, 2}, true);
             w.Ball("A", {0, 0});
         },
         {{Nothing, {"T:TriggerEnter:A", "A:TriggerEnter:T"}},
          {Nothing, {"T:TriggerStay:A", "A:TriggerStay:T"}},
          {[](PhysicsWorld& w) { w.Find("A")->transform().SetPosition({5, 0, 0}); },
           {"T:TriggerExit:A", "A:TriggerExit:T"}}}},
        {"trigger against trigger reports",
         [](PhysicsWorld& w) {
             // Centres 0.5 apart with radii of 0.5 overlap well, and both bodies are dynamic, so
             // being triggers on both sides is the only thing in question.
             w.Ball("A", {0, 0}, 0.5f, true);
             w.Ball("B", {0.5f, 0}, 0.5f, true);
         },
         {{Nothing, {"A:TriggerEnter:B", "B:TriggerEnter:A"}}, {Nothing, {"A:TriggerStay:B", "B:TriggerStay:A"}}}},
        {"a static trigger against a static collider: nothing (a dynamic body is needed)",
         [](PhysicsWorld& w) {
             // The shapes overlap fully, so silence here can come only from Box2D making no
             // contact between two static bodies.
             w.Wall("T", {0, 0}, {2, 2}, true);
             w.Wall("B", {0, 0}, {1, 1});
         },
         {{Nothing, {}}}},
        {"a collider created inside a zone mid-run enters on the next step",
         [](PhysicsWorld& w) { w.Wall("T", {0, 0}, {2, 2}, true); },
         {{Nothing, {}}, {[](PhysicsWorld& w) { w.Ball("A", {0.2f, 0}); }, {"T:TriggerEnter:A", "A:TriggerEnter:T"}}}},
        {"a disabled collider exits; enabled again it enters again",
         [](PhysicsWorld& w) {
             w.Wall("T", {0, 0}, {2, 2}, true);
             w.Ball("A", {0, 0});
         },
         {{Nothing, {"T:TriggerEnter:A", "A:TriggerEnter:T"}},
          {[](PhysicsWorld& w) { w.Get<CircleCollider2D>("A")->SetEnabled(false); },
           {"T:TriggerExit:A", "A:TriggerExit:T"}},
          {Nothing, {}},
          {[](PhysicsWorld& w) { w.Get<CircleCollider2D>("A")->SetEnabled(true); },
           {"T:TriggerEnter:A", "A:TriggerEnter:T"}}}},
        {"a deactivated object gets nothing; the other side exits",
         [](PhysicsWorld& w) {
             // Unlike a disabled collider, whose object still hears its own exit, a deactivated
             // object gets no callback at all, so only T reports the parting.
             w.Wall("T", {0, 0}, {2, 2}, true);
             w.Ball("A", {0, 0});
         },
         {{Nothing, {"T:TriggerEnter:A", "A:TriggerEnter:T"}},
          {[](PhysicsWorld& w) { w.Find("A")->SetActive(false); }, {"T:TriggerExit:A"}},
          {Nothing, {}},
          {[](PhysicsWorld& w) { w.Find("A")->SetActive(true); }, {"T:TriggerEnter:A", "A:TriggerEnter:T"}}}},
        {"trigger turned solid mid-overlap: trigger exit, then collision enter; and back",
         [](PhysicsWorld& w) {
             // The resting pose counts as an overlap for a trigger and as a touch for a solid, so
             // nothing but the flag changes between phases. This case compares order too: the old
             // kind of contact must end on both sides before the new kind begins.
             w.Ball("A", kResting, 0.5f, true);
             w.Wall("B", {1, 0}, {1, 1});
         },
         {{Nothing, {"A:TriggerEnter:B", "B:TriggerEnter:A"}},
          {[](PhysicsWorld& w) { w.Get<CircleCollider2D>("A")->SetIsTrigger(false); },
           {"A:TriggerExit:B", "B:TriggerExit:A", "A:CollisionEnter:B", "B:CollisionEnter:A"}},
          {Nothing, {"A:CollisionStay:B", "B:CollisionStay:A"}},
          {[](PhysicsWorld& w) { w.Get<CircleCollider2D>("A")->SetIsTrigger(true); },
           {"A:CollisionExit:B", "B:CollisionExit:A", "A:TriggerEnter:B", "B:TriggerEnter:A"}}},
         true},
        {"layer change mid-overlap applies on the next step",
         [](PhysicsWorld& w) {
             // The pair is switched off before anything exists, yet A enters at first because it
             // is not on the Player layer yet. Moving it there brings the rule into force, and
             // layer 0 lifts it again.
             w.physics.SetLayersCollide(LayerMask::NameToLayer("Player"), LayerMask::NameToLayer("Trigger"), false);
             w.Wall("T", {0, 0}, {2, 2}, true)->SetLayer(LayerMask::NameToLayer("Trigger"));
             w.Ball("A", {0, 0});
         },
         {{Nothing, {"T:TriggerEnter:A", "A:TriggerEnter:T"}},
          {[](PhysicsWorld& w) { w.Find("A")->SetLayer(LayerMask::NameToLayer("Player")); },
           {"T:TriggerExit:A", "A:TriggerExit:T"}},
          {Nothing, {}},
          {[](PhysicsWorld& w) { w.Find("A")->SetLayer(0); }, {"T:TriggerEnter:A", "A:TriggerEnter:T"}}}},
        {"destroyed in its own callback: that event completes, later ones for it are skipped",
         [](PhysicsWorld& w) {
             // Two zones over the same spot give A two pending enters. The first destroys A but is
             // still delivered to that zone; the second is dropped for both sides, and no exit
             // follows in the next step.
             w.Wall("T1", {0, 0}, {2, 2}, true);
             w.Wall("T2", {0, 0}, {2, 2}, true);
             w.Ball("A", {0, 0})->GetComponent<ContactLog>()->react = [](ContactLog& self, const std::string&, Collider&) {
                 GameObject::Destroy(self.gameObject());
             };
         },
         {{Nothing, {"A:TriggerEnter:T?", "T?:TriggerEnter:A"}}, {Nothing, {}}}},
        {"disabled in its own callback: its exits follow in the same dispatch",
         [](PhysicsWorld& w) {
             w.Wall("T1", {0, 0}, {2, 2}, true);
             w.Wall("T2", {0, 0}, {2, 2}, true);
             w.Ball("A", {0, 0})->GetComponent<ContactLog>()->react = [](ContactLog& self, const std::string& e, Collider&) {
                 // The test on the event name matters because the reaction also runs for the exit
                 // that disabling causes. The other zone never hears of A, as its enter was still
                 // waiting when the collider went away.
                 if (e == "TriggerEnter") self.GetComponent<CircleCollider2D>()->SetEnabled(false);
             };
         },
         {{Nothing, {"A:TriggerEnter:T?", "T?:TriggerEnter:A", "A:TriggerExit:T?", "T?:TriggerExit:A"}}, {Nothing, {}}}},
        {"a tilemap is one collider: one enter for many tiles, exit after the last",
         [](PhysicsWorld& w) {
             GameObject* map = w.Object("Map", {0, 0});
             auto* tiles = map->AddComponent<TilemapCollider2D>();
             tiles->SetIsTrigger(true);
             // Three unit tiles in a row, covering x from 0 to 3. The ball at x = 1 spans 0.7 to
             // 1.3 and touches two of them; at 2.5 it touches only the third. The tile contacts
             // all change, but the pair of colliders does not, so that step must report a stay and
             // not an exit with a new enter.
             tiles->SetBoxes({{0, 0, 1, 1}, {1, 0, 1, 1}, {2, 0, 1, 1}});
             map->AddComponent<ContactLog>();
             w.Ball("A", {1, 0.5f}, 0.3f);  // over the first two tiles
         },
         {{Nothing, {"Map:TriggerEnter:A", "A:TriggerEnter:Map"}},
          {[](PhysicsWorld& w) { w.Find("A")->transform().SetPosition({2.5f, 0.5f, 0}); },
           {"Map:TriggerStay:A", "A:TriggerStay:Map"}},
          {[](PhysicsWorld& w) { w.Find("A")->transform().SetPosition({2.5f, 5, 0}); },
           {"Map:TriggerExit:A", "A:TriggerExit:Map"}}}},
        {"a static zone moved or resized while still overlapping only stays",
         [](PhysicsWorld& w) {
             // The zone still covers the ball after the move (x from -0.5 to 1.5) and after the
             // resize (-1 to 2). Any rebuilding of shapes underneath must not show as an exit and
             // a new enter.
             w.Wall("T", {0, 0}, {2, 2}, true);
             w.Ball("A", {0, 0});
         },
         {{Nothing, {"T:TriggerEnter:A", "A:TriggerEnter:T"}},
          {[](PhysicsWorld& w) { w.Find("T")->transform().SetPosition({0.5f, 0, 0}); },
           {"T:TriggerStay:A", "A:TriggerStay:T"}},
          {[](PhysicsWorld& w) { w.Get<BoxCollider2D>("T")->SetSize({3, 3}); },
           {"T:TriggerStay:A", "A:TriggerStay:T"}}}},
        {"a body switched to kinematic keeps its dynamic partners and loses static ones",
         [](PhysicsWorld& w) {
             w.Wall("T", {0, 0}, {2, 2}, true);
             w.Ball("A", {0, 0});
             // All three overlap. Once B is kinematic, B and T have no dynamic body between them
             // and part, while A is still dynamic and keeps its contacts with both.
             w.Ball("B", {0.3f, 0}, 0.5f, true);
         },
         {{Nothing,
           {"T:TriggerEnter:A", "A:TriggerEnter:T", "T:TriggerEnter:B", "B:TriggerEnter:T", "A:TriggerEnter:B",
            "B:TriggerEnter:A"}},
          {[](PhysicsWorld& w) { w.Get<Rigidbody2D>("B")->SetBodyType(RigidbodyType2D::Kinematic); },
           {"T:TriggerStay:A", "A:TriggerStay:T", "A:TriggerStay:B", "B:TriggerStay:A", "T:TriggerExit:B",
            "B:TriggerExit:T"}}}},
    };
    for (Case& c : cases) {
        SCOPED_TRACE(c.name);
        PhysicsWorld w;
        c.setup(w);
        for (size_t i = 0; i < c.phases.size(); ++i) {
            SCOPED_TRACE("step " + std::to_string(i + 1));
            c.phases[i].before(w);
            w.rt.Frame(Time::kFixedDeltaTime);
            // Taking the log also empties it, so each phase sees only the callbacks of its own
            // step.
            Log got = TakeLog();
            // "T?" stands for whichever of T1/T2 Box2D reported first.
            Log expect = c.phases[i].expect;
            // Found by looking at what was logged. If both zones had reported, the last one seen
            // would be filled in and the comparison would still fail on the extra entries.
            std::string which;
            for (const std::string& g : got)
                for (const char* t : {"T1", "T2"})
                    if (g.find(t) != std::string::npos) which = t;
            // The inner loop ends because the text put in holds no "T?" itself.
            for (std::string& e : expect)
                for (size_t p; (p = e.find("T?")) != std::string::npos;) e.replace(p, 2, which);
            if (c.ordered) EXPECT_EQ(got, expect);
            else EXPECT_EQ(Sorted(got), Sorted(expect));
        }
    }
}

TEST_F(PhysicsFixture, ColliderOnChildReachesItsOwnObjectAndTheBodysObjectOnce) {
    GameObject* parent = Object("P", {0, 0});
    auto* rb = parent->AddComponent<Rigidbody2D>();
    parent->AddComponent<ContactLog>();
    // The collider sits on the child and the body on the parent, so an event has two objects to
    // reach. T has only one contact and must hear of C once, not of P as well.
    GameObject* child = Object("C", {0.25f, 0}, parent);
    child->AddComponent<CircleCollider2D>()->SetIsTrigger(true);
    child->AddComponent<ContactLog>();
    Wall("T", {0, 0}, {2, 2}, true);

    Step();
    EXPECT_EQ(Sorted(TakeLog()), Sorted({"C:TriggerEnter:T", "P:TriggerEnter:T", "T:TriggerEnter:C"}));
    EXPECT_EQ(child->GetComponent<CircleCollider2D>()->attachedRigidbody(), rb);
    EXPECT_EQ(rb->attachedColliderCount(), 1);
}

TEST_F(PhysicsFixture, CollisionCarriesTheOtherSideAndRelativeVelocity) {
    GameObject* a = Ball("A", {0, 0});
    Wall("B", {2, 0}, {1, 1});
    a->GetComponent<Rigidbody2D>()->SetVelocity({10, 0});
    // The gap of 1 unit takes about five steps at this speed; the limit of 20 keeps a missed
    // contact from looping forever. The condition empties the log each time, so the details are
    // read from lastCollision and not from the log.
    for (int i = 0; i < 20 && TakeLog().empty(); ++i) Step();
    const Collision& hit = a->GetComponent<ContactLog>()->lastCollision;
    // Stops the test here if the two never met, since the lines below go through this pointer.
    ASSERT_NE(hit.collider, nullptr);
    EXPECT_EQ(hit.collider->gameObject()->name(), "B");
    EXPECT_EQ(hit.otherCollider, a->GetComponent<CircleCollider2D>());
    EXPECT_EQ(hit.rigidbody, nullptr);  // the wall is static
    EXPECT_EQ(hit.otherRigidbody, a->GetComponent<Rigidbody2D>());
    EXPECT_EQ(hit.gameObject()->name(), "B");
    // Seen from the ball, this is the wall's velocity minus its own: 0 - 10 = -10. The wall's copy
    // below has the sides swapped, so both the velocity and the normal change sign.
    EXPECT_NEAR(hit.relativeVelocity.x, -10, 1e-3);  // as they met, before the stop
    ASSERT_GE(hit.contactCount(), 1);
    ContactPoint2D p = hit.GetContact(0);
    EXPECT_NEAR(p.normal.x, -1, 1e-3);  // from the wall towards the ball
    // The wall is 1 wide and centred at x = 2, so its near face is at 1.5.
    EXPECT_NEAR(p.point.x, 1.5f, 0.02f);

    const Collision& wallSide = Find("B")->GetComponent<ContactLog>()->lastCollision;
    EXPECT_EQ(wallSide.collider, a->GetComponent<CircleCollider2D>());
    EXPECT_EQ(wallSide.rigidbody, a->GetComponent<Rigidbody2D>());
    EXPECT_NEAR(wallSide.relativeVelocity.x, 10, 1e-3);
    EXPECT_NEAR(wallSide.GetContact(0).normal.x, 1, 1e-3);
    EXPECT_TRUE(a->GetComponent<CircleCollider2D>()->IsTouching(*Find("B")->GetComponent<BoxCollider2D>()));
}

TEST_F(PhysicsFixture, NoStepsAtTimeScaleZeroMeanNoMovementAndNoContacts) {
    Wall("T", {0, 0}, {2, 2}, true);
    GameObject* a = Ball("A", {5, 0});
    a->GetComponent<Rigidbody2D>()->SetVelocity({-10, 0});
    rt.SetTimeScale(0);
    // Half a second of frames. At 10 units/s the ball would cover the 5 units to the zone, so a
    // single clock that ignored the time scale would show up here.
    rt.Frames(30, 1.0 / 60);
    EXPECT_EQ(physics.stepCount(), 0u);
    EXPECT_FLOAT_EQ(a->transform().Position().x, 5);
    EXPECT_TRUE(TakeLog().empty());
    a->transform().SetPosition({0, 0, 0});  // moved while paused: still nothing
    rt.Frames(5, 1.0 / 60);
    EXPECT_TRUE(TakeLog().empty());
    rt.SetTimeScale(1);
    // The pose set while paused is picked up by the first real step, which reports an enter and
    // not a stay.
    Step();
    EXPECT_EQ(physics.stepCount(), 1u);
    EXPECT_EQ(Sorted(TakeLog()), Sorted({"T:TriggerEnter:A", "A:TriggerEnter:T"}));
}

TEST_F(PhysicsFixture, DestroyingTheOtherInACallbackIsSafe) {
    // Every object in a crowd destroys whatever it touches; nothing being
    // destroyed hears of anything afterwards.
    int calls = 0;
    for (int i = 0; i < 6; ++i) {
        // The outermost centres are only 0.5 apart, so every pair overlaps at the start. Even
        // numbers are triggers and odd ones solid, which brings both trigger and collision
        // callbacks into the same dispatch.
        GameObject* g = Ball("B" + std::to_string(i), {0.1f * static_cast<float>(i), 0}, 0.5f, i % 2 == 0);
        // Once an object is marked for destruction it must not be called again, not even as the
        // second side of the contact that doomed it.
        g->GetComponent<ContactLog>()->react = [&calls](ContactLog& self, const std::string&, Collider& other) {
            EXPECT_FALSE(self.gameObject()->IsDestroying()) << self.gameObject()->name();
            ++calls;
            GameObject::Destroy(other.gameObject());
        };
    }
    Step();
    EXPECT_GT(calls, 0);
    // How many remain depends on the order in which Box2D reports the pairs, so the test asks only
    // that some are gone and that each remaining ball still has its one collider.
    const size_t survivors = rt.ActiveScene()->roots().size();
    EXPECT_LT(survivors, 6u);
    EXPECT_EQ(physics.colliderCount(), survivors);
    calls = 0;
    Step(3);
    EXPECT_EQ(calls, 0);  // a survivor touches nobody any more
}

TEST_F(PhysicsFixture, StayKeepsComingForABodyAtRest) {
    Wall("T", {0, 0}, {2, 2}, true);
    Ball("A", {0, 0});
    // Box2D does not update a contact when neither side has an awake dynamic body, so the stay
    // expected after this point can't depend on such updates.
    Step(60);  // long enough for Box2D to put the body to sleep
    EXPECT_FALSE(Get<Rigidbody2D>("A")->IsAwake());
    // Throws away the enter and the stays of the first 60 steps, leaving only what the next step
    // reports.
    TakeLog();
    Step();
    EXPECT_EQ(Sorted(TakeLog()), Sorted({"T:TriggerStay:A", "A:TriggerStay:T"}));
}

TEST_F(PhysicsFixture, ATriggerCreatedUnderASleepingBodyStillEnters) {
    Ball("A", {0, 0});
    Step(60);
    ASSERT_FALSE(Get<Rigidbody2D>("A")->IsAwake());
    Wall("T", {0, 0}, {2, 2}, true);
    // Neither the static zone nor the sleeping ball would make Box2D look at the new pair by
    // itself, so this enter shows that creating a collider reaches bodies at rest too.
    Step();
    EXPECT_EQ(Sorted(TakeLog()), Sorted({"T:TriggerEnter:A", "A:TriggerEnter:T"}));
}

TEST_F(PhysicsFixture, ComponentsAddedInACallbackAreSafe) {
    // The reaction is limited to the enter, so the stay in the second step adds nothing and the
    // count can be checked. The added components have no reaction of their own.
    Wall("T", {0, 0}, {2, 2}, true)->GetComponent<ContactLog>()->react = [](ContactLog& self, const std::string& e,
                                                                             Collider&) {
        // Enough to move the component list while it is being walked.
        if (e == "TriggerEnter")
            for (int i = 0; i < 16; ++i) self.gameObject()->AddComponent<ContactLog>();
    };
    Ball("A", {0, 0});
    Step();
    Log got = TakeLog();
    // Components added during a callback receive from the next event on.
    EXPECT_EQ(std::count(got.begin(), got.end(), "T:TriggerEnter:A"), 1);
    // A's side comes through once as well, so growing T's list did not disturb the delivery to the
    // other object.
    EXPECT_EQ(std::count(got.begin(), got.end(), "A:TriggerEnter:T"), 1);
    Step();
    got = TakeLog();
    // The original component and the 16 added ones each log the same stay, which makes 17.
    EXPECT_EQ(std::count(got.begin(), got.end(), "T:TriggerStay:A"), 17);
}
