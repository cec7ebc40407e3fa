// Particles and trails: emission counts with a fixed engine seed, stop versus
// stop-and-clear, children, time scale, drawing; trail points, clear and drawing.
#include "engine/render/particle_system.h"
#include "engine/render/trail_renderer.h"
#include "engine/time/random.h"
#include "render_test_support.h"
#include "expect_logged_errors.h"

namespace render_test {
namespace {

// Drives particle and trail components through a real runtime one frame at a time, then checks
// counts, state flags and rendered pixels. The particle tests build a system with MakeSystem,
// adjust its fields, step time with Run and read the result back. At 16 particles a second a frame
// of 1/64 s is worth a quarter of a particle, so one is due every four frames and the expected
// numbers can be worked out by hand. Drawing tests rely on Draw to render and on At to read the
// picture already rendered. The gradient test at the end needs no runtime.
constexpr double kDt = 1.0 / 64;  // exact in binary, so emission counts are exact

class Effects : public RenderFixture {
protected:
    // The base fixture has already built the scene and camera when this body runs. The seed
    // belongs to a generator reached through a static call, so it is set again for every test and
    // none depends on the order they run in.
    Effects() { Random::Engine().InitState(42); }
    // Returns a system that is already active, and already playing if playOnAwake is true. Fields
    // a test changes afterwards therefore act on a live system, which still precedes the first
    // frame.
    ParticleSystem* MakeSystem(const std::string& name, GameObject* parent = nullptr, bool playOnAwake = true) {
        auto* go = GameObject::Create(name, parent);
        go->SetActive(false);  // settings before Awake and OnEnable
        auto* ps = go->AddComponent<ParticleSystem>();
        ps->playOnAwake = playOnAwake;
        ps->rateOverTime = 16;
        ps->startLifetime = 1;
        ps->duration = 5;
        go->SetActive(true);
        return ps;
    }
    void Run(int frames) {
        for (int i = 0; i < frames; ++i) rt.Frame(kDt);
    }
};

TEST_F(Effects, RateAndLifetimeGiveExactCounts) {
    ParticleSystem* ps = MakeSystem("p");
    EXPECT_TRUE(ps->IsPlaying());
    Run(32);  // half a second at 16 a second
    EXPECT_EQ(ps->ParticleCount(), 8);
    Run(200);  // steady state: rate x lifetime
    EXPECT_EQ(ps->ParticleCount(), 16);
    EXPECT_TRUE(ps->IsEmitting());
    EXPECT_TRUE(ps->IsAlive());
}

TEST_F(Effects, TheEngineSeedMakesRunsRepeatAndLeavesTheSharedGeneratorAlone) {
    auto positions = [&] {
        Random::Engine().InitState(7);
        ParticleSystem* ps = MakeSystem("p");
        // Ranges instead of single values make speed and lifetime depend on the random numbers
        // drawn. 20 frames emit 5 particles, and the shortest life of 0.5 s is 32 frames, so none
        // has expired when the positions are collected.
        ps->startSpeed = {1, 3};
        ps->startLifetime = {0.5f, 2};
        Run(20);
        std::vector<Vec2> out;
        for (const auto& p : ps->Particles()) out.push_back(p.position);
        GameObject::Destroy(ps->gameObject());
        rt.Frame(kDt);
        return out;
    };
    // Taken before both runs and compared word by word afterwards, so a single draw from the
    // shared generator during emission would show up.
    auto shared = Random::Shared().GetState();
    auto a = positions(), b = positions();
    // Two empty lists would compare equal and prove nothing.
    ASSERT_FALSE(a.empty());
    EXPECT_EQ(a, b);
    auto after = Random::Shared().GetState();
    EXPECT_TRUE(std::equal(std::begin(shared.s), std::end(shared.s), std::begin(after.s)));
}

TEST_F(Effects, BurstsAndTheEndOfANonLoopingCycle) {
    ParticleSystem* ps = MakeSystem("p", nullptr, false);
    ps->rateOverTime = 0;
    ps->bursts = {ParticleBurst{}, ParticleBurst{}};
    ps->bursts[0].time = 0, ps->bursts[0].count = 5;
    ps->bursts[1].time = 0.5f, ps->bursts[1].count = 3;
    ps->duration = 1;
    ps->startLifetime = 0.25f;
    EXPECT_FALSE(ps->IsAlive());
    ps->Play(false, true);
    Run(1);
    EXPECT_EQ(ps->ParticleCount(), 5);
    // Now 33 frames in, about 0.52 s: the first five lived only 0.25 s and are gone, leaving the
    // three of the second burst.
    Run(32);  // the frame from t = 0.5 on: the second burst
    EXPECT_EQ(ps->ParticleCount(), 3);
    EXPECT_TRUE(ps->IsEmitting());
    Run(32);  // the cycle ends: no more emission, the last particles already gone
    EXPECT_FALSE(ps->IsEmitting());
    EXPECT_FALSE(ps->IsAlive());
    EXPECT_FALSE(ps->IsPlaying());

    // Looping: the bursts come back every cycle.
    ps->startLifetime = 100;
    ps->Play(true, true);
    // Three cycles of 64 frames at 5 + 3 particles each give 24. The lifetime of 100 s keeps any
    // from expiring, so the count is the total emitted.
    Run(64 * 3);
    EXPECT_EQ(ps->ParticleCount(), 3 * 8);
}

TEST_F(Effects, StopLetsParticlesRunOutStopAndClearEndsAtOnce) {
    ParticleSystem* a = MakeSystem("a");
    ParticleSystem* b = MakeSystem("b");
    Run(32);
    a->Stop();
    b->StopAndClear();
    EXPECT_FALSE(a->IsEmitting());
    EXPECT_TRUE(a->IsAlive());
    EXPECT_EQ(a->ParticleCount(), 8);
    EXPECT_FALSE(b->IsEmitting());
    EXPECT_FALSE(b->IsAlive());
    EXPECT_EQ(b->ParticleCount(), 0);
    Run(32);
    EXPECT_EQ(a->ParticleCount(), 8);  // none new, none old enough yet
    // 65 frames have passed since Stop, one more than the 64 frame lifetime, so even the youngest
    // particle is gone.
    Run(33);
    EXPECT_EQ(a->ParticleCount(), 0);
    EXPECT_FALSE(a->IsAlive());
    // Play starts again.
    a->Play();
    Run(16);
    EXPECT_EQ(a->ParticleCount(), 4);
    // Clear empties but keeps emitting.
    a->Clear();
    EXPECT_EQ(a->ParticleCount(), 0);
    EXPECT_TRUE(a->IsEmitting());
}

TEST_F(Effects, ChildrenFollowTheirParentAndCountForIsAlive) {
    ParticleSystem* parent = MakeSystem("parent", nullptr, false);
    // Neither system plays on awake, so the child can only be playing below because the parent's
    // Play reached it.
    ParticleSystem* child = MakeSystem("child", parent->gameObject(), false);
    parent->Play();
    EXPECT_TRUE(child->IsPlaying());
    Run(16);
    parent->StopAndClear(false);  // only itself
    EXPECT_TRUE(child->IsEmitting());
    EXPECT_TRUE(parent->IsAlive());        // the child still runs
    EXPECT_FALSE(parent->IsAlive(false));
    // The parent itself has already stopped, yet Stop still passes down to the child. The 70
    // frames that follow outlast the one second lifetime of the child's last particles.
    parent->Stop();
    EXPECT_FALSE(child->IsEmitting());
    Run(70);
    EXPECT_FALSE(parent->IsAlive());
}

TEST_F(Effects, TimeScaleZeroFreezesAndCapsHold) {
    ParticleSystem* ps = MakeSystem("p");
    ps->maxParticles = 5;
    Run(16);
    EXPECT_EQ(ps->ParticleCount(), 4);
    Time::SetTimeScale(0);
    Run(1);  // applies from the next frame
    // Read after the extra frame, since that one may still advance with the old scale; comparing
    // with the 4 counted earlier could fail.
    int frozen = ps->ParticleCount();
    Run(64);
    EXPECT_EQ(ps->ParticleCount(), frozen);
    Time::SetTimeScale(1);
    // Without the cap, this much time would bring the count to the steady 16.
    Run(64);
    EXPECT_EQ(ps->ParticleCount(), 5);
}

TEST_F(Effects, StartColourSetAtRunTimeAndDrawing) {
    ParticleSystem* ps = MakeSystem("p", nullptr, false);
    ps->rateOverTime = 0;
    ps->startSpeed = 0;
    ps->startSize = 2;  // 20 pixels across
    ps->SetStartColor({1, 0, 0, 1});
    ps->sprite = SolidSprite("test/white", 0xFFFFFFFFu);
    ps->Play();
    // With rate and speed at zero, Emit is the only source and the particle stays at the origin,
    // where the pixels are read.
    ps->Emit(1);
    EXPECT_EQ(ps->Particles()[0].color, (Color{1, 0, 0, 1}));
    EXPECT_EQ(Draw({0, 0}), kRed);
    EXPECT_EQ(At({0.9f, 0.9f}), kRed);
    EXPECT_EQ(At({1.2f, 0}), kBlack);
    ps->SetStartColor({0, 0, 1, 1});
    ps->Clear();
    ps->Emit(1);
    EXPECT_EQ(Draw({0, 0}), kBlue);
    // Colour over life multiplies: halfway through a white-to-transparent fade.
    ps->colorOverLifetime = Gradient({1, 1, 1, 1}, {1, 1, 1, 0});
    ps->startLifetime = 2;
    ps->Clear();
    ps->Emit(1);
    // One second of a two second life puts the fade at alpha 0.5, so blue over the black
    // background gives about 128.
    ps->Simulate(1);
    EXPECT_TRUE(Near(Draw({0, 0}), {0, 0, 128}, 2));
    Rect b;
    ASSERT_TRUE(ps->WorldBounds(b));
    EXPECT_TRUE(ps->IsVisible());
}

TEST_F(Effects, TrailKeepsRecentPointsAndClears) {
    auto* go = GameObject::Create("runner");
    go->SetActive(false);
    auto* trail = go->AddComponent<TrailRenderer>();
    trail->time = 0.5f;
    trail->startWidth = trail->endWidth = 1;
    trail->colorGradient = Gradient({1, 0, 0, 1}, {1, 0, 0, 1});
    trail->minVertexDistance = 0.1f;
    go->SetActive(true);
    go->transform().SetPosition({-4, 0, 0});
    // Each step of 0.25 exceeds minVertexDistance, so each frame adds one point. The 16 frames
    // last 0.25 s, within the trail's 0.5 s, so none has expired.
    for (int i = 0; i < 16; ++i) {  // 4 units in a quarter of a second
        go->transform().Translate({0.25f, 0, 0});
        rt.Frame(kDt);
    }
    EXPECT_EQ(trail->PointCount(), 16);
    EXPECT_EQ(Draw({-1.5f, 0}), kRed);
    EXPECT_EQ(At({-1.5f, 0.4f}), kRed);
    EXPECT_EQ(At({-1.5f, 0.7f}), kBlack);  // half the width each side
    EXPECT_TRUE(trail->IsVisible());

    trail->Clear();
    EXPECT_EQ(trail->PointCount(), 0);
    EXPECT_EQ(Draw({-1.5f, 0}), kBlack);

    // Standing still adds nothing; not emitting adds nothing; old points go.
    rt.Frame(kDt);
    rt.Frame(kDt);
    EXPECT_EQ(trail->PointCount(), 1);
    trail->emitting = false;
    // The move is ten times minVertexDistance, so only the emitting flag can hold the point back.
    go->transform().Translate({1, 0, 0});
    rt.Frame(kDt);
    EXPECT_EQ(trail->PointCount(), 1);
    // 40 frames are 0.625 s, longer than the 0.5 s a point is kept.
    for (int i = 0; i < 40; ++i) rt.Frame(kDt);
    EXPECT_EQ(trail->PointCount(), 0);
}

TEST(GradientTest, EvaluatesBetweenKeysAndLoads) {
    test_support::ExpectLoggedErrors expectErrors;
    // The keys are given out of order on purpose: evaluation must still go by time. At 0.25 the
    // result is halfway between red at 0 and green at 0.5, and times outside 0 to 1 take the
    // nearest end key.
    Gradient g = Gradient::FromKeys({{1, Color{0, 0, 1, 0}}, {0, Color{1, 0, 0, 1}}, {0.5f, Color{0, 1, 0, 1}}});
    EXPECT_EQ(g.Evaluate(-1), (Color{1, 0, 0, 1}));
    EXPECT_EQ(g.Evaluate(0.25f), (Color{0.5f, 0.5f, 0, 1}));
    EXPECT_EQ(g.Evaluate(2), (Color{0, 0, 1, 0}));
    LoadContext ctx;
    Gradient loaded;
    // Eight hex digits carry alpha last, so the second key is blue with alpha 0. The object form
    // with start and end, loaded next into the same gradient, replaces these keys.
    FieldTraits<Gradient>::Load(loaded, json::parse(R"([[0, "#FF0000"], [1, "#0000FF00"]])"), ctx);
    EXPECT_EQ(loaded.count, 2);
    EXPECT_EQ(loaded.Evaluate(1), (Color{0, 0, 1, 0}));
    FieldTraits<Gradient>::Load(loaded, json::parse(R"({"start": "#FFFFFF", "end": [1, 1, 1, 0]})"), ctx);
    EXPECT_EQ(loaded.Evaluate(0.5f).a, 0.5f);
    EXPECT_EQ(ctx.errors, 0);
    log::SetStderrEnabled(false);
    FieldTraits<Gradient>::Load(loaded, json::parse(R"([[0, "blue"]])"), ctx);
    EXPECT_EQ(ctx.errors, 1);
}

}  // namespace
}  // namespace render_test
