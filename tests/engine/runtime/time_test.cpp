/*
 * Drives a Runtime frame by frame and checks what time does to routines, fixed steps, delayed
 * calls, events and the wall clock. A helper component writes a line to its log at each stage of a
 * routine, so a test can read which stages were reached. Unless a test passes its own frame
 * length, a frame counts as 1/60 s, which makes the expected times plain arithmetic. The random
 * generator is tested on its own, without running frames.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "engine/runtime/runtime.h"
#include "engine/time/clock.h"
#include "engine/time/time.h"

using namespace engine;

namespace {
class Waiter : public Component {
    SPROUT_COMPONENT(Waiter)
public:
    std::vector<std::string> log;
    int fixedSteps = 0;
    void FixedUpdate() override { ++fixedSteps; }
    // StartRoutine runs the body up to the first co_await at once, so "begin" is logged before any
    // frame, while "scaled" waits for s seconds of scaled time.
    Routine Scaled(double s) {
        log.push_back("begin");
        co_await WaitForSeconds(s);
        log.push_back("scaled");
    }
    Routine Real(double s) {
        co_await WaitForSecondsRealtime(s);
        log.push_back("real");
    }
    // Logs the frame number on each pass, so the list shows exactly which frames resumed the
    // routine.
    Routine Frames(int n) {
        for (int i = 0; i < n; ++i) {
            log.push_back("f" + std::to_string(Time::frameCount()));
            co_await NextFrame();
        }
    }
    Routine Child() {
        co_await NextFrame();
        log.push_back("child");
    }
    // Awaiting another routine holds this one until the inner one ends.
    Routine Parent() {
        co_await Child();
        log.push_back("parent");
    }
    void Ping() { log.push_back("ping"); }
    // Registering the name is what lets Invoke("Ping", delay) find the method from a string.
    static void Describe(TypeBuilder<Waiter>& t) { t.Method("Ping", &Waiter::Ping); }
};
SPROUT_REGISTER_COMPONENT(Waiter, Component)

struct TimeTest : ::testing::Test {
    Runtime rt;
    Waiter* w = nullptr;
    TimeTest() {
        rt.CreateScene("T");
        w = GameObject::Create("w")->AddComponent<Waiter>();
    }
    bool Has(const std::string& s) const { return std::find(w->log.begin(), w->log.end(), s) != w->log.end(); }
};
}  // namespace

TEST_F(TimeTest, RoutinesUnderTimeScales) {
    w->StartRoutine(w->Scaled(1.0));
    w->StartRoutine(w->Real(1.0));
    EXPECT_EQ(w->log, (std::vector<std::string>{"begin"}));  // first step at once
    rt.SetTimeScale(0);
    rt.Frames(90);  // 1.5 s of real time, no scaled time
    EXPECT_TRUE(Has("real"));
    EXPECT_FALSE(Has("scaled"));
    // The 90 frames at scale 0 added nothing to the wait. From here it grows by 0.5/60 s a frame:
    // 100 frames give 0.83 s, 130 give 1.08 s, and the wait of 1 s ends in between.
    rt.SetTimeScale(0.5f);
    rt.Frames(100);  // 0.83 s scaled
    EXPECT_FALSE(Has("scaled"));
    rt.Frames(30);  // 1.08 s scaled
    EXPECT_TRUE(Has("scaled"));
}

TEST_F(TimeTest, NextFrameAndNestedRoutines) {
    w->StartRoutine(w->Frames(3));
    // "f0" is logged by StartRoutine itself and "f1" and "f2" by the first two frames. The third
    // ends the loop, and the fourth shows that nothing follows.
    rt.Frames(4);
    EXPECT_EQ(w->log, (std::vector<std::string>{"f0", "f1", "f2"}));
    w->log.clear();
    w->StartRoutine(w->Parent());
    // The child reaches its NextFrame during StartRoutine, so one frame finishes it and resumes
    // the parent within that same frame.
    rt.Frame(1.0 / 60);
    EXPECT_EQ(w->log, (std::vector<std::string>{"child", "parent"}));
}

TEST_F(TimeTest, RoutinesStopWithOwner) {
    w->StartRoutine(w->Scaled(0.1));
    // Switching the object off ends its routines for good; switching it on again does not resume
    // them. The 30 frames are 0.5 s, well past the 0.1 s wait.
    w->gameObject()->SetActive(false);
    w->gameObject()->SetActive(true);
    rt.Frames(30);
    EXPECT_FALSE(Has("scaled"));
    auto h = w->StartRoutine(w->Scaled(0.1));
    w->StopRoutine(h);
    rt.Frames(30);
    EXPECT_FALSE(Has("scaled"));
    w->StartRoutine(w->Scaled(0.1));
    GameObject::Destroy(w->gameObject());
    rt.Frames(30);  // must not touch the destroyed owner
}

TEST_F(TimeTest, FixedStepsFollowScaledTime) {
    rt.Frame(1.0 / 60);  // starts the component
    int before = w->fixedSteps;
    rt.Frames(60);  // 1 s at 50 Hz
    // The sum of 60 frame times need not land exactly on a step boundary, so one step more or less
    // is allowed.
    EXPECT_NEAR(w->fixedSteps - before, 50, 1);
    before = w->fixedSteps;
    rt.SetTimeScale(0);
    rt.Frames(60);
    EXPECT_EQ(w->fixedSteps, before);
    rt.SetTimeScale(2);
    rt.Frames(60);
    EXPECT_NEAR(w->fixedSteps - before, 100, 1);
    // A long frame is capped instead of spiralling.
    before = w->fixedSteps;
    // The scale is still 2, so 5 s would ask for 5 * 2 * 50 = 500 steps without the cap.
    rt.Frame(5.0);
    EXPECT_LE(w->fixedSteps - before, Time::kMaxFixedStepsPerFrame);
}

TEST_F(TimeTest, DelayedCallsOnScaledTime) {
    int fired = 0;
    w->Invoke([&] { ++fired; }, 0.5f, "x");
    w->Invoke("Ping", 0.25f);
    EXPECT_TRUE(w->IsInvoking("x"));
    rt.SetTimeScale(0);
    rt.Frames(120);
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(Has("ping"));
    rt.SetTimeScale(1);
    // 20 frames are 0.33 s: past the 0.25 s call, short of the 0.5 s one. With the 15 below it is
    // 0.58 s, and both have run.
    rt.Frames(20);
    EXPECT_TRUE(Has("ping"));
    EXPECT_EQ(fired, 0);
    rt.Frames(15);
    EXPECT_EQ(fired, 1);
    w->Invoke([&] { ++fired; }, 0.1f, "y");
    w->CancelInvoke("y");
    rt.Frames(30);
    EXPECT_EQ(fired, 1);
    w->Invoke([&] { ++fired; }, 0.1f);
    GameObject::Destroy(w->gameObject());
    rt.Frames(30);
    EXPECT_EQ(fired, 1);  // cancelled with its owner
}

TEST_F(TimeTest, TimeScaleWrittenMidFrameAppliesNextFrame) {
    rt.Frame(1.0 / 60);
    double t0 = rt.time();
    rt.SetTimeScale(0);
    EXPECT_EQ(Time::timeScale(), 0);
    rt.Frame(1.0 / 60);
    // Exact equality holds because a frame at scale 0 adds nothing at all to the scaled time.
    EXPECT_EQ(rt.time(), t0);
    EXPECT_GT(rt.unscaledTime(), t0);
    EXPECT_EQ(rt.frameCount(), 2u);
}

TEST(Events, DeadListenersSkippedAndDropped) {
    Runtime rt;
    rt.CreateScene("T");
    auto* a = GameObject::Create("a");
    auto* b = GameObject::Create("b");
    Event<int> e;
    int sum = 0;
    // The second argument ties the listener to an object; the third listener has none and is taken
    // off through the token that Add returns.
    e.Add([&](int v) { sum += v; }, a);
    e.Add([&](int v) { sum += 10 * v; }, b);
    auto t = e.Add([&](int v) { sum += 100 * v; });
    e.Invoke(1);
    EXPECT_EQ(sum, 111);
    GameObject::Destroy(a);
    rt.Frame(1.0 / 60);
    // One frame after a is destroyed its listener no longer counts, though nothing has been raised
    // in between.
    EXPECT_EQ(e.Count(), 2);
    e.Remove(t);
    sum = 0;
    e.Invoke(1);
    EXPECT_EQ(sum, 10);
    // Joining during a raise applies from the next raise.
    Event<> f;
    int n = 0;
    f.Add([&] { ++n; f.Add([&] { ++n; }); });
    f.Invoke();
    EXPECT_EQ(n, 1);
    // The second raise runs the outer listener and the inner one added by the first raise, so n
    // goes from 1 to 3. The one added just now waits for a third raise.
    f.Invoke();
    EXPECT_EQ(n, 3);
}

TEST(RandomTest, RangesAndDeterminism) {
    Random r(42);
    std::set<int> seen;
    int lo = 0, hi = 0;
    for (int i = 0; i < 20000; ++i) {
        // The upper bound is exclusive for integers, so this draws 0, 1 or 2.
        int v = r.RangeInt(0, 3);
        seen.insert(v);
        float f = r.RangeFloat(-1, 1);
        EXPECT_GE(f, -1);
        EXPECT_LE(f, 1);
        int c = r.RangeInt(0, 101);  // the train's chance draw: 0..100
        lo += c == 0;
        hi += c == 100;
        EXPECT_LE(c, 100);
    }
    EXPECT_EQ(seen, (std::set<int>{0, 1, 2}));
    // With 101 values and 20000 draws, each end is expected about 198 times, so missing one would
    // point to a wrong range.
    EXPECT_GT(lo, 0);
    EXPECT_GT(hi, 0);
    // An empty range returns its bound and draws nothing.
    auto st = r.GetState();
    EXPECT_EQ(r.RangeInt(5, 5), 5);
    auto st2 = r.GetState();
    EXPECT_EQ(0, std::memcmp(&st, &st2, sizeof st));
    // Same seed, same sequence; the engine generator is separate.
    Random a(7), b(7);
    // A draw from the engine generator between seeding and comparing must not disturb a or b.
    Random::Engine().NextU32();
    for (int i = 0; i < 100; ++i) EXPECT_EQ(a.NextU32(), b.NextU32());
    // Value() reaches both ends of [0, 1].
    Random::State ends{{0, 0, 0, 0}};
    Random z(1);
    z.SetState(ends);
    EXPECT_EQ(z.Value(), 0.0f);
}

// The wall clock the game seeds from: without a source installed it is a
// date fixed by the runtime's seed plus the unscaled time run, so the same
// seed and frames read the same ticks; an installed source wins.
TEST(Clock, SeededByDefaultAndReplacedByASource) {
    std::uint64_t first = 0, again = 0, otherSeed = 0;
    {
        Runtime rt(RuntimeOptions{"data", "", 7});
        rt.Frames(30);
        first = Clock::LocalTicks();
        rt.Frames(30);
        // 5,000,000 ticks for 30 frames, or 0.5 s, means 10 million ticks a second, 100 ns each.
        EXPECT_EQ(Clock::LocalTicks() - first, 5'000'000u) << "half a second on";
    }
    {
        Runtime rt(RuntimeOptions{"data", "", 7});
        rt.Frames(30);
        again = Clock::LocalTicks();
    }
    {
        Runtime rt(RuntimeOptions{"data", "", 8});
        rt.Frames(30);
        otherSeed = Clock::LocalTicks();
    }
    EXPECT_EQ(first, again);
    EXPECT_NE(first, otherSeed);
    Clock::SetSource([] { return std::uint64_t{42}; });
    EXPECT_EQ(Clock::LocalTicks(), 42u);
    // The source is static, so leaving it installed would fix the clock for later tests too.
    Clock::SetSource(nullptr);
    EXPECT_GT(Clock::RealLocalTicks(), Clock::kUnixEpochTicks);
}
