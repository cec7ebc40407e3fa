/*
 * Builds animator controllers from JSON text, runs them in a real Runtime at a fixed step of 1/60
 * s and checks the state, timing, pose and log lines that result. A test spawns an object carrying
 * a probe and an Animator, sets parameters, advances frames and then reads the animator's state or
 * the probe's fields. Animation events reach the probe's methods, which append to a file-wide list
 * together with the current frame number. Expected values are mostly frame arithmetic, so changing
 * the step, a clip length or a key time means recomputing them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/base/log.h"
#include "engine/runtime/runtime.h"

using namespace engine;
using namespace engine::anim;

namespace {

// One animation event as the probe received it: the method, with its argument if it takes one, and
// the frame it ran in.
struct Call {
    std::string what;
    std::uint64_t frame;
};
// Kept at file scope because the probe's methods have no way to reach the fixture. The fixture's
// constructor empties it, so calls from one test don't leak into the next.
std::vector<Call> g_calls;

// A keyed target with one field of each kind, and methods for animation events.
class AnimProbe : public Component {
    SPROUT_COMPONENT(AnimProbe)
public:
    float alpha = 1;
    Vec3 offset;
    Color tint;
    int count = 0;
    std::string label;
    bool lit = false;
    void Footstep() { g_calls.push_back({"Footstep", Time::frameCount()}); }
    // std::to_string prints a float with six decimals, so an argument of 0.5 is recorded as
    // "Squash 0.500000", which is the text the event test compares with.
    void Squash(float amount) { g_calls.push_back({"Squash " + std::to_string(amount), Time::frameCount()}); }
    // The strings given here are the names that JSON uses: a track path such as ":AnimProbe.alpha"
    // and an event function such as "Footstep" are matched against them. Renaming one breaks the
    // controllers below without a compile error.
    static void Describe(TypeBuilder<AnimProbe>& t) {
        t.Field("alpha", &AnimProbe::alpha)
            .Field("offset", &AnimProbe::offset)
            .Field("tint", &AnimProbe::tint)
            .Field("count", &AnimProbe::count)
            .Field("label", &AnimProbe::label)
            .Field("lit", &AnimProbe::lit)
            .Method("Footstep", &AnimProbe::Footstep)
            .Method("Squash", &AnimProbe::Squash);
    }
};
// The registered name is also how controller_test.cpp gets at this type, through
// TypeRegistry::Find("AnimProbe"), since the class itself is local to this file. Both files
// therefore have to be in the same test program.
SPROUT_REGISTER_COMPONENT(AnimProbe, Component)

const AnimatorController* MakeController(const std::string& name, const char* text) {
    // The cast is unchecked, so the text must declare "type": "AnimatorController". The tests pass
    // different names, which keeps their assets apart under "AnimTest/".
    return static_cast<const AnimatorController*>(Assets::Add("AnimTest/" + name, json::parse(text)));
}

// Idle <-> Run on "Running"; "Speed" > 2 goes Run -> Dash; "Hurt" from any
// state; "Pop" from Idle only; Pop and Hurt go back to Idle at their end.
constexpr const char* kMachine = R"({
  "type": "AnimatorController",
  "parameters": [
    {"name": "Running", "type": "Bool"},
    {"name": "Speed", "type": "Float", "default": 1},
    {"name": "Hurt", "type": "Trigger"},
    {"name": "Pop", "type": "Trigger"},
    {"name": "Health", "type": "Int", "default": 3}],
  "states": [
    {"name": "Idle", "clip": {"loop": true, "length": 1,
       "tracks": [{"path": ":AnimProbe.label", "keys": [[0, "idle"]]}]}},
    {"name": "Run", "clip": {"loop": true, "length": 0.5}},
    {"name": "Dash"},
    {"name": "Pop", "clip": {"length": 0.5}},
    {"name": "Hurt", "clip": {"length": 0.25}},
    {"name": "Dead"}],
  "transitions": [
    {"from": "*", "to": "Hurt", "conditions": [{"parameter": "Hurt"}]},
    {"from": "*", "to": "Dead", "conditions": [{"parameter": "Health", "mode": "Less", "threshold": 1}]},
    {"from": "Idle", "to": "Run", "conditions": [{"parameter": "Running", "mode": "If"}]},
    {"from": "Run", "to": "Idle", "conditions": [{"parameter": "Running", "mode": "IfNot"}]},
    {"from": "Run", "to": "Dash", "conditions": [{"parameter": "Speed", "mode": "Greater", "threshold": 2}]},
    {"from": "Dash", "to": "Run", "conditions": [{"parameter": "Speed", "mode": "Less", "threshold": 2}]},
    {"from": "Idle", "to": "Pop", "conditions": [{"parameter": "Pop"}]},
    {"from": "Pop", "to": "Idle", "hasExitTime": true, "exitTime": 1},
    {"from": "Hurt", "to": "Idle", "hasExitTime": true}]
})";

// A fresh runtime, scene and animator system for each test, so frame numbers start over and a test
// can compare them with absolute values. The three pointers refer to the object spawned last.
struct AnimatorFixture : ::testing::Test {
    Runtime rt;
    AnimatorSystem system;
    GameObject* go = nullptr;
    AnimProbe* probe = nullptr;
    Animator* animator = nullptr;

    AnimatorFixture() {
        rt.AddSystem(&system, engine::SystemOrder::Animators);
        rt.CreateScene("Test");
        g_calls.clear();
    }
    // Adds the probe beside the Animator because tracks with an empty object part, such as
    // ":AnimProbe.label", look on the animator's own object. A second call overwrites go, probe
    // and animator, so a test that needs both objects must save the first pointers beforehand.
    Animator* Spawn(const AnimatorController* c, const std::string& name = "Thing") {
        go = GameObject::Create(name);
        probe = go->AddComponent<AnimProbe>();
        animator = go->AddComponent<Animator>();
        animator->controller = c;
        return animator;
    }
    // One call with n = 60 is one second of game time at time scale 1. The frame counts in the
    // tests are worked out from this step.
    void Frame(int n = 1) { rt.Frames(n, 1.0 / 60); }
};

}  // namespace

// Walks the machine through a table of parameter changes, one frame per row. The rows depend on
// each other: each starts in the state and with the parameter values the previous one left.
TEST_F(AnimatorFixture, BoolFloatAndIntConditionsDriveTransitions) {
    Spawn(MakeController("machine", kMachine));
    // Read before any frame has run: the start state is already known once the controller is
    // assigned.
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    struct Step {
        std::function<void()> act;
        const char* expected;
    };
    // Speed 2.0 is on the threshold and must not count as Greater. At 2.5 Run gives way to Dash,
    // at 1.0 the Less condition leads back to Run, and Running, still true, keeps it there until
    // the next row clears it. Health 0 is below 1 and takes the any-state transition to Dead.
    std::vector<Step> steps = {
        {[&] {}, "Idle"},
        {[&] { animator->SetBool("Running", true); }, "Run"},
        {[&] { animator->SetFloat("Speed", 2.0f); }, "Run"},  // not greater than 2
        {[&] { animator->SetFloat("Speed", 2.5f); }, "Dash"},
        {[&] { animator->SetFloat("Speed", 1.0f); }, "Run"},
        {[&] { animator->SetBool("Running", false); }, "Idle"},
        {[&] { animator->SetInteger("Health", 0); }, "Dead"},
    };
    for (size_t i = 0; i < steps.size(); ++i) {
        // Adds the row's index to a failure message, as the check is the same line for all rows.
        SCOPED_TRACE(i);
        steps[i].act();
        Frame();
        EXPECT_EQ(animator->CurrentStateName(), steps[i].expected);
    }
    // Bools, floats and ints keep the value last written after a transition has used them.
    // Triggers behave differently, as the next test shows.
    EXPECT_FALSE(animator->GetBool("Running"));
    EXPECT_FLOAT_EQ(animator->GetFloat("Speed"), 1.0f);
    EXPECT_EQ(animator->GetInteger("Health"), 0);
}

// Follows a trigger from being set in a state that can't use it to being consumed by the
// transition that can, and checks that it leaves nothing behind.
TEST_F(AnimatorFixture, TriggerWaitsUntilConsumedAndFiresOnce) {
    Spawn(MakeController("trigger", kMachine));
    animator->SetBool("Running", true);
    Frame();
    ASSERT_EQ(animator->CurrentStateName(), "Run");
    // "Pop" only leaves Idle: set in Run, it waits.
    animator->SetTrigger("Pop");
    animator->SetTrigger("Pop");  // setting twice is still one trigger
    // Several frames, to show that a pending trigger doesn't expire when no transition takes it.
    Frame(5);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
    EXPECT_TRUE(animator->IsTriggerSet("Pop"));
    animator->SetBool("Running", false);
    // Just one transition is taken per frame: Idle is reached here although Pop is already
    // pending, and the trigger is used a frame later.
    Frame();  // Run -> Idle
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    Frame();  // Idle -> Pop consumes it
    EXPECT_EQ(animator->CurrentStateName(), "Pop");
    EXPECT_FALSE(animator->IsTriggerSet("Pop"));
    // Pop needs 30 of these frames to end. The other 10 give a second pending trigger time to
    // start Pop again, which would show as a state other than Idle.
    Frame(40);  // Pop ends, back to Idle, and stays there
    EXPECT_EQ(animator->CurrentStateName(), "Idle");

    // A reset trigger is never taken.
    animator->SetTrigger("Pop");
    // Reset before a frame has run, so the transition out of Idle has had no chance to see the
    // trigger.
    animator->ResetTrigger("Pop");
    Frame(3);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

// Counts the frames spent in a state that ends by exit time. The frame that enters Pop leaves its
// time at 0, so the full 0.5 s is still ahead when counting begins.
TEST_F(AnimatorFixture, ExitTimeLeavesOnTheFrameTheClipEnds) {
    Spawn(MakeController("exit", kMachine));
    Frame();
    animator->SetTrigger("Pop");
    Frame();
    ASSERT_EQ(animator->CurrentStateName(), "Pop");
    // Pop lasts 0.5 s: 30 frames of 1/60 s; on the 30th its normalized time reaches 1.
    int frames = 0;
    // The limit of 100 turns an exit that doesn't happen into a failed count instead of an endless
    // loop.
    while (animator->IsInState("Pop") && frames < 100) {
        // Checked before the step, so it also shows that the state is left in the very frame its
        // time reaches 1 and isn't seen standing at 1 first.
        EXPECT_LT(animator->NormalizedTime(), 1.0f);
        Frame();
        ++frames;
    }
    EXPECT_EQ(frames, 30);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
}

// Checks that an any-state transition can cut into Run, but that a second trigger doesn't restart
// the state it leads to.
TEST_F(AnimatorFixture, AnyStateTransitionInterruptsButDoesNotRestartItself) {
    Spawn(MakeController("any", kMachine));
    animator->SetBool("Running", true);
    Frame();
    animator->SetTrigger("Hurt");
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Hurt");
    Frame(5);
    // Hurt lasts 0.25 s, or 15 frames, so this is about 5/15. One more frame should give 6/15,
    // while a restart would drop it back to 0 and fail the comparison below.
    float before = animator->NormalizedTime();
    animator->SetTrigger("Hurt");  // already hurt: no self transition, the trigger waits
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Hurt");
    EXPECT_GT(animator->NormalizedTime(), before);
    // Six frames of Hurt have passed, so nine more end it, one leads from Idle back into Hurt on
    // the waiting trigger, and the last ten bring it to about 10/15. The count matters: with
    // enough extra frames the second Hurt would end as well.
    Frame(20);  // Hurt ends -> Idle; the waiting trigger then fires again -> Hurt
    EXPECT_EQ(animator->CurrentStateName(), "Hurt");
    EXPECT_FALSE(animator->IsTriggerSet("Hurt"));
}

constexpr const char* kEvents = R"({
  "type": "AnimatorController",
  "parameters": [{"name": "Go", "type": "Trigger"}],
  "states": [
    {"name": "Walk", "clip": {"loop": true, "length": 0.5,
      "events": [{"time": 0.11, "function": "Footstep"},
                 {"time": 0.36, "function": "Squash", "arg": 0.5},
                 {"time": 0.2, "function": "NobodyHasThis"}]}},
    {"name": "Stomp", "clip": {"length": 1, "events": [{"time": 0, "function": "Footstep"}]}}],
  "transitions": [{"from": "Walk", "to": "Stomp", "conditions": [{"parameter": "Go"}]}]
})";

// Checks when events fire and how often, using absolute frame numbers. This works because the
// object is spawned before the first frame and its start state advances from that frame on, so
// frame 7 ends at 7/60 s.
TEST_F(AnimatorFixture, EventsFireOnTheFrameTheirTimeIsReached) {
    // Created before the spawn so that it is listening when the unmatched event is first reached.
    LogCapture log;
    Spawn(MakeController("events", kEvents));
    Frame(60);  // one second: two loops of 0.5 s
    // 0.11 s lies in frame 7 (6/60 = 0.1 < 0.11 <= 7/60), 0.36 s in frame 22, and again 30 frames later.
    std::vector<std::string> what;
    std::vector<std::uint64_t> frames;
    for (const Call& c : g_calls) {
        what.push_back(c.what);
        frames.push_back(c.frame);
    }
    // The order follows the events' times within each loop. Squash also proves that "arg" arrives
    // as a float.
    EXPECT_EQ(what, (std::vector<std::string>{"Footstep", "Squash 0.500000", "Footstep", "Squash 0.500000"}));
    EXPECT_EQ(frames, (std::vector<std::uint64_t>{7, 22, 37, 52}));
    // The event at 0.2 s is passed in both loops, so a warning per call would give 2.
    EXPECT_EQ(log.Count("NobodyHasThis"), 1u);  // warned once, not per loop

    // An event at time 0 fires on the frame its state is entered.
    g_calls.clear();
    animator->SetTrigger("Go");
    Frame();
    // Exactly one call: the step that switches to Stomp runs the event at time 0 once, and Walk
    // adds none of its own.
    ASSERT_EQ(g_calls.size(), 1u);
    EXPECT_EQ(g_calls[0].frame, Time::frameCount());
}

// Runs two animators on one controller asset and lets them drift apart, which also shows that time
// and triggers belong to the animator and not to the asset.
TEST_F(AnimatorFixture, ScaledAnimatorFreezesAtTimeScaleZeroAndUnscaledOneGoesOn) {
    const AnimatorController* c = MakeController("timescale", kEvents);
    Animator* scaled = Spawn(c, "Scaled");
    Animator* unscaled = Spawn(c, "Unscaled");
    unscaled->updateMode = AnimatorUpdateMode::UnscaledTime;
    rt.SetTimeScale(0);
    Frame(30);
    EXPECT_FLOAT_EQ(scaled->NormalizedTime(), 0.0f);
    // Thirty frames are 0.5 s, one full loop of Walk. Normalized time counts loops instead of
    // wrapping, so the result is near 1 and not 0. The tolerance covers the rounding of thirty
    // added steps.
    EXPECT_NEAR(unscaled->NormalizedTime(), 1.0f, 1e-4);
    EXPECT_EQ(g_calls.size(), 2u);  // only the unscaled one's footstep and squash
    // Set while frozen and still pending when time runs again, so the first frame at scale 1 takes
    // the transition.
    scaled->SetTrigger("Go");
    Frame(3);
    EXPECT_EQ(scaled->CurrentStateName(), "Walk");  // frozen: no transitions either
    rt.SetTimeScale(1);
    Frame();
    EXPECT_EQ(scaled->CurrentStateName(), "Stomp");
}

constexpr const char* kKeys = R"({
  "type": "AnimatorController",
  "parameters": [{"name": "Fade", "type": "Bool"}],
  "states": [
    {"name": "Show", "clip": {"length": 1, "tracks": [
      {"path": ":AnimProbe.alpha", "keys": [[0, 0], [1, 1]]},
      {"path": ":AnimProbe.tint", "keys": [[0, "#FF000000"], [0.5, [0, 0, 1]]]},
      {"path": ":AnimProbe.count", "keys": [[0, 0], [0.5, 10]]},
      {"path": ":AnimProbe.offset", "interpolation": "step", "keys": [[0, [0, 0, 0]], [0.5, [4, 4, 4]]]},
      {"path": "Child:AnimProbe.lit", "keys": [[0, false], [0.25, true]]},
      {"path": "Child:GameObject.active", "keys": [[0, true], [0.75, false]]},
      {"path": ":Transform.localScale", "keys": [[0, [1, 1, 1]], [1, [3, 1, 1]]]}]}},
    {"name": "Hide", "clip": {"length": 1, "tracks": [{"path": ":AnimProbe.alpha", "keys": [[0, 0]]}]}}],
  "transitions": [{"from": "Show", "to": "Hide", "conditions": [{"parameter": "Fade"}], "duration": 0.5}]
})";

// Steps one clip to its key times and checks how each kind of field gets its value, then fades to
// a second state that keys only alpha.
TEST_F(AnimatorFixture, KeyedFieldsStepOrInterpolateByTheirKind) {
    Spawn(MakeController("keys", kKeys));
    // Created before the first frame, so the tracks whose path starts with "Child:" find their
    // target. The part before the colon names a child object; left empty, it means the animator's
    // own.
    GameObject* child = GameObject::Create("Child", go);
    auto* childProbe = child->AddComponent<AnimProbe>();
    Frame(15);  // t = 0.25
    // Alpha runs from 0 to 1 in one second, giving 0.25 here. The tint's keys are only 0.5 s
    // apart, so it is already halfway.
    EXPECT_NEAR(probe->alpha, 0.25f, 1e-4);
    EXPECT_NEAR(probe->tint.r, 0.5f, 1e-4);  // red -> blue, alpha 0 -> 1 (a 3-number key means alpha 1)
    EXPECT_NEAR(probe->tint.b, 0.5f, 1e-4);
    EXPECT_NEAR(probe->tint.a, 0.5f, 1e-4);
    EXPECT_EQ(probe->count, 0);  // an integer steps
    EXPECT_EQ(probe->offset, Vec3(0, 0, 0));  // asked to step
    // The key sits exactly at 0.25 s, so a stepped value applies from its key's own time on.
    EXPECT_TRUE(childProbe->lit);
    // The x scale goes from 1 to 3 over one second: 1 + 2 x 0.25 = 1.5.
    EXPECT_NEAR(go->transform().LocalScale().x, 1.5f, 1e-4);
    Frame(15);  // t = 0.5
    EXPECT_EQ(probe->count, 10);
    EXPECT_EQ(probe->offset, Vec3(4, 4, 4));
    EXPECT_TRUE(child->activeSelf());
    Frame(15);  // t = 0.75
    // Switching the child off through its track leaves the animator running, since that sits on
    // the parent.
    EXPECT_FALSE(child->activeSelf());
    Frame(30);  // the clip has ended and holds its last pose
    EXPECT_FLOAT_EQ(probe->alpha, 1.0f);

    // Values the game writes while the clip stands at its end stay.
    probe->alpha = 0.3f;
    // If a finished clip kept writing its last pose, this frame would put alpha back to 1.
    Frame();
    EXPECT_FLOAT_EQ(probe->alpha, 0.3f);

    // A cross-fade blends the numeric tracks both states key.
    probe->alpha = 1;
    animator->SetBool("Fade", true);
    // The frame that takes the transition doesn't advance the fade, so the next 15 frames are
    // exactly 0.25 s of it.
    Frame();  // transition starts, weight 0
    EXPECT_TRUE(animator->IsInTransition());
    EXPECT_EQ(animator->NextStateName(), "Hide");
    Frame(15);  // 0.25 s into a 0.5 s fade: halfway between 1 and 0
    // The weight is 0.25 / 0.5 = 0.5, so alpha is 1 x 0.5 + 0 x 0.5.
    EXPECT_NEAR(probe->alpha, 0.5f, 1e-3);
    Frame(15);
    // Thirty frames make up the full 0.5 s. The fade is then over and the next state has become
    // the current one.
    EXPECT_FALSE(animator->IsInTransition());
    EXPECT_EQ(animator->CurrentStateName(), "Hide");
    EXPECT_FLOAT_EQ(probe->alpha, 0.0f);
}

// Misuses the animator by name in several ways and checks that each mistake logs one line, however
// often it is repeated, and leaves state and parameters alone.
TEST_F(AnimatorFixture, UnknownNamesWarnOnceAndChangeNothing) {
    LogCapture log;
    Spawn(MakeController("unknown", kMachine));
    for (int i = 0; i < 5; ++i) {
        // One letter short of "Running", so it matches no parameter.
        animator->SetBool("Runing", true);
        animator->SetTrigger("Running");  // a bool, not a trigger
        Frame();
    }
    EXPECT_EQ(log.Count("no parameter \"Runing\""), 1u);
    EXPECT_EQ(log.Count("\"Running\" is a Bool parameter"), 1u);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // The wrong-typed SetTrigger didn't turn the bool on, which would also have started Run.
    EXPECT_FALSE(animator->GetBool("Running"));
    animator->Play("Nowhere");
    EXPECT_EQ(log.Count("no state \"Nowhere\""), 1u);

    // No controller at all: one warning, calls are harmless.
    auto* bare = GameObject::Create("Bare")->AddComponent<Animator>();
    bare->SetBool("Running", true);
    bare->SetTrigger("Pop");
    Frame(3);
    EXPECT_EQ(bare->CurrentStateName(), "");
    EXPECT_EQ(log.Count("no controller"), 1u);
}

// Compares what survives switching the object off and on, with and without keepStateOnDisable.
TEST_F(AnimatorFixture, ReenablingStartsOverUnlessKeepingState) {
    const AnimatorController* c = MakeController("reenable", kMachine);
    Spawn(c);
    animator->SetBool("Running", true);
    Frame();
    ASSERT_EQ(animator->CurrentStateName(), "Run");
    go->SetActive(false);
    // No frame runs between the switch and the checks, so the restart has to show at once. The
    // parameters go back to their defaults together with the state.
    go->SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    EXPECT_FALSE(animator->GetBool("Running"));

    // Replaces the fixture's pointers, so from here on the checks concern the second object only.
    Spawn(c, "Keeper");
    animator->keepStateOnDisable = true;
    animator->SetBool("Running", true);
    Frame();
    go->SetActive(false);
    Frame(3);  // disabled animators are not stepped
    go->SetActive(true);
    EXPECT_EQ(animator->CurrentStateName(), "Run");
}

// The animator's speed, the state's speed and its speed parameter are multiplied together. Here
// that is 1 x 2 x 1.5 = 3, so ten frames cover 0.5 s of the one-second clip.
TEST_F(AnimatorFixture, SpeedParameterScalesStateTime) {
    Spawn(MakeController("speed", R"({"type": "AnimatorController",
        "parameters": [{"name": "Speed", "type": "Float", "default": 1}],
        "states": [{"name": "Flash", "speedParameter": "Speed", "speed": 2, "clip": {"loop": true, "length": 1}}]})"));
    // Set before the first frame so that all ten frames run at the same rate.
    animator->SetFloat("Speed", 1.5f);
    Frame(10);  // 10/60 s x 2 x 1.5
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4);
    // Zero in one factor stops the state's time, whatever the other two are.
    animator->speed = 0;
    Frame(10);
    EXPECT_NEAR(animator->NormalizedTime(), 0.5f, 1e-4);
}

// Two objects share one controller, and a trigger set on one must leave the other in Idle.
TEST_F(AnimatorFixture, TriggerSetOnAnotherObjectsAnimatorThroughItsComponent) {
    const AnimatorController* c = MakeController("other", kMachine);
    Spawn(c, "Detonator");
    // Saved because the next Spawn overwrites go.
    GameObject* detonator = go;
    Spawn(c, "Presser");
    detonator->GetComponent<Animator>()->SetTrigger("Pop");
    Frame();
    EXPECT_EQ(detonator->GetComponent<Animator>()->CurrentStateName(), "Pop");
    EXPECT_EQ(animator->CurrentStateName(), "Idle");
    // Scene-bound events reach it by method name too.
    EXPECT_TRUE(Animator::StaticType().CallMethod(animator, "SetTrigger", MethodArg::FromJson("Pop")));
    Frame();
    EXPECT_EQ(animator->CurrentStateName(), "Pop");
}
