/*
 * Checks two things about a frame: the order in which systems are called, and the time profile of
 * its phases. Recorder systems append a line to one global list in each callback, and the first
 * test compares that list with the full expected sequence after a single frame. The second test
 * slows down two phases by known amounts and compares the sums with those sleeps and with the wall
 * clock. The list outlives a test, so it is cleared before the frame that fills it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>
#include <vector>

#include "engine/runtime/runtime.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {
std::vector<std::string> g_systemCalls;

struct Recorder : System {
    std::string name;
    explicit Recorder(std::string n) : name(std::move(n)) {}
    void FrameBegin() override { g_systemCalls.push_back("FrameBegin " + name); }
    void PhysicsStep(float) override { g_systemCalls.push_back("PhysicsStep " + name); }
    void AfterUpdate() override { g_systemCalls.push_back("AfterUpdate " + name); }
    void AfterLateUpdate() override { g_systemCalls.push_back("AfterLateUpdate " + name); }
    void FrameEnd() override { g_systemCalls.push_back("FrameEnd " + name); }
};

// Slow on purpose in two phases, so the profile shows which phase took the time.
class SlowUpdate : public Component {
    SPROUT_COMPONENT(SlowUpdate)
public:
    void Update() override { std::this_thread::sleep_for(2ms); }
};
SPROUT_REGISTER_COMPONENT(SlowUpdate, Component)

struct SlowStep : System {
    void PhysicsStep(float) override { std::this_thread::sleep_for(1ms); }
};
}  // namespace

// The systems are added out of order on purpose. Within one order value the sequence of adding
// counts, which is why tweens comes before tweens2 although animators and physics were added
// between them.
TEST(Systems, RunInTheirOrderAndThoseOfOneOrderInTheOrderAdded) {
    Runtime rt;
    Recorder render("render"), tweens("tweens"), tweens2("tweens2"), animators("animators"), physics("physics"),
        ui("interface"), devices("devices");
    rt.AddSystem(&render, SystemOrder::Render);
    rt.AddSystem(&tweens, SystemOrder::Tweens);
    rt.AddSystem(&animators, SystemOrder::Animators);
    rt.AddSystem(&physics, SystemOrder::Physics);
    rt.AddSystem(&tweens2, SystemOrder::Tweens);
    rt.AddSystem(&ui, SystemOrder::Interface);
    rt.AddSystem(&devices, SystemOrder::Devices);
    g_systemCalls.clear();
    rt.Frame(0.02);  // one physics step
    std::vector<std::string> expected;
    // The phase is the outer loop: all systems finish one phase before the first of them enters
    // the next.
    for (const char* call : {"FrameBegin", "PhysicsStep", "AfterUpdate", "AfterLateUpdate", "FrameEnd"})
        for (const char* name : {"devices", "interface", "physics", "tweens", "tweens2", "animators", "render"})
            expected.push_back(std::string(call) + " " + name);
    EXPECT_EQ(g_systemCalls, expected);
}

TEST(FrameProfile, SumsEachPhaseOnlyWhileOn) {
    Runtime rt;
    rt.CreateScene("Test");
    SlowStep step;
    rt.AddSystem(&step, SystemOrder::Physics);
    GameObject::Create("Slow")->AddComponent<SlowUpdate>();
    rt.Frame(0.02);
    EXPECT_EQ(rt.profile().frames, 0u);
    EXPECT_EQ(rt.profile().Total(), FrameProfile::Duration::zero());

    // The frame before this ran the same slow code and left the profile at zero, so the sums below
    // come from these three frames alone.
    rt.SetProfiling(true);
    const auto start = std::chrono::steady_clock::now();
    rt.Frames(3, 0.02);  // a physics step each
    const auto wall = std::chrono::steady_clock::now() - start;
    const FrameProfile& p = rt.profile();
    EXPECT_EQ(p.frames, 3u);
    // sleep_for never returns early, so three frames give at least 3 * 2 ms here and 3 * 1 ms for
    // the physics steps. There is no upper limit per phase, as a busy machine may sleep longer.
    EXPECT_GE(p[FramePhase::Update], 6ms);
    EXPECT_GE(p[FramePhase::PhysicsStep], 3ms);
    EXPECT_LE(p.Total(), wall);  // nothing counted twice
    const std::string table = p.Format();
    EXPECT_NE(table.find("PhysicsStep"), std::string::npos) << table;
    EXPECT_NE(table.find("3 frames"), std::string::npos) << table;

    // Switching off keeps the sums, and only ResetProfile clears them. The reference p sees both,
    // since it refers to the runtime's own profile.
    rt.SetProfiling(false);
    rt.Frame(0.02);
    EXPECT_EQ(p.frames, 3u);
    rt.ResetProfile();
    EXPECT_EQ(p.frames, 0u);
    EXPECT_EQ(p.Total(), FrameProfile::Duration::zero());
}
