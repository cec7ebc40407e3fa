// What animators and tweens cost per frame: 1,000 of each stepped through the
// real frame loop, and how many heap allocations a frame makes once warm
// (the goal is none).
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <atomic>
#include <cstdlib>
#include <new>

#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/base/log.h"
#include "engine/runtime/runtime.h"
#include "engine/tween/tween.h"
#include "engine/tween/tween_system.h"


namespace engine {
namespace {

// The target everything here writes to. Clips reach its fields by the names registered in
// Describe, while the tweens go through member pointers or the transform, so both kinds of load
// can run on the same object.
class BenchSprite : public Component {
    SPROUT_COMPONENT(BenchSprite)
public:
    float alpha = 1;
    Color color;
    int frame = 0;
    // Called by the event in the Walk clip, so steps grows by one for each event that fires.
    void Step() { ++steps; }
    int steps = 0;
    static void Describe(TypeBuilder<BenchSprite>& t) {
        // These names are the other half of the JSON in Controller(): the track paths
        // ":BenchSprite.frame", ".color" and ".alpha" and the event function "Step" are matched by
        // text, so a rename has to be made in both places.
        t.Field("alpha", &BenchSprite::alpha)
            .Field("color", &BenchSprite::color)
            .Field("frame", &BenchSprite::frame)
            .Method("Step", &BenchSprite::Step);
    }
};
SPROUT_REGISTER_COMPONENT(BenchSprite, Component)

// A walk cycle of stepped frames, a blinking tint and a pulsing alpha, an
// event per loop, and a run state behind a bool.
const anim::AnimatorController* Controller() {
    // Parsed once, on the first call, then kept in the static, so every animator in every
    // benchmark shares one controller and later calls cost no parsing. At 60 frames a second the
    // 0.5 s Walk loop lasts 30 frames and changes its sprite frame every 7.5.
    static const auto* c = static_cast<const anim::AnimatorController*>(Assets::Add("Bench/walker", json::parse(R"({
      "type": "AnimatorController",
      "parameters": [{"name": "Running", "type": "Bool"}, {"name": "Speed", "type": "Float", "default": 1}],
      "states": [
        {"name": "Walk", "speedParameter": "Speed", "clip": {"loop": true, "length": 0.5,
          "tracks": [
            {"path": ":BenchSprite.frame", "keys": [[0, 0], [0.125, 1], [0.25, 2], [0.375, 3]]},
            {"path": ":BenchSprite.color", "keys": [[0, [1, 1, 1, 1]], [0.25, [1, 0.5, 0.5, 1]], [0.5, [1, 1, 1, 1]]]},
            {"path": ":BenchSprite.alpha", "keys": [[0, 1], [0.25, 0.5], [0.5, 1]]}],
          "events": [{"time": 0.2, "function": "Step"}]}},
        {"name": "Run", "clip": {"loop": true, "length": 0.25,
          "tracks": [{"path": ":BenchSprite.frame", "keys": [[0, 4], [0.125, 5]]}]}}],
      "transitions": [
        {"from": "Walk", "to": "Run", "conditions": [{"parameter": "Running"}], "duration": 0.1},
        {"from": "Run", "to": "Walk", "conditions": [{"parameter": "Running", "mode": "IfNot"}]}]
    })")));
    return c;
}

// Members are destroyed in reverse order, so the two systems die before rt, which was handed plain
// pointers to them. That is why the destructor takes them out of rt first; keep both the removal
// and rt's place at the top.
struct World {
    Runtime rt;
    tween::TweenSystem tweens;
    anim::AnimatorSystem animators;
    std::vector<GameObject*> objects;
    World() {
        log::SetStderrEnabled(false);
        rt.AddSystem(&tweens, engine::SystemOrder::Tweens);
        rt.AddSystem(&animators, engine::SystemOrder::Animators);
        rt.CreateScene("Bench");
    }
    ~World() {
        rt.RemoveSystem(&tweens);
        rt.RemoveSystem(&animators);
    }
    void Spawn(int n, bool animate) {
        for (int i = 0; i < n; ++i) {
            GameObject* go = GameObject::Create("Thing");
            go->AddComponent<BenchSprite>();
            if (animate) go->AddComponent<anim::Animator>()->controller = Controller();
            objects.push_back(go);
        }
    }
    // Half move and bob for ever, half tween a float; mixed eases and clocks.
    void StartTweens() {
        // With 1,000 objects this makes 500 moves and 500 alpha tweens. All loop without end, so
        // none finishes and the load stays level however many frames are timed.
        for (size_t i = 0; i < objects.size(); ++i) {
            GameObject* go = objects[i];
            if (i % 2 == 0) {
                tween::Tween::LocalMove(go->transform(), {1, 2, 0}, 0.7f)
                    .SetEase(tween::Ease::InOutSine)
                    .SetLoops(-1, tween::LoopType::Yoyo);
            } else {
                auto* s = go->GetComponent<BenchSprite>();
                tween::Tween::To(s, &BenchSprite::alpha, 0.0f, 1.3f)
                    .SetEase(tween::Ease::OutBounce)
                    .SetLoops(-1, tween::LoopType::Restart)
                    .SetUpdate(tween::Unscaled);
            }
        }
    }
};

// Shared by the benchmarks whose load needs no steering between frames. The world must be fully
// populated before the call.
void Run(benchmark::State& state, World& w) {
    w.rt.Frames(120);  // warm: every animator bound, every pool record used
    long frames = 0;
    // Read after the warm-up, so that building the world and growing the pools are not charged to
    // the timed frames.
    long before = test_support::Allocations();
    for (auto _ : state) {
        w.rt.Frame(1.0 / 60);
        ++frames;
    }
    // Divided as a double, so rare allocations still show: 5 over 1,000 frames reads 0.005, not 0.
    // The max keeps a run with no frames from dividing by zero.
    state.counters["allocs/frame"] = static_cast<double>(test_support::Allocations() - before) / std::max(frames, 1L);
}

void BM_Frame1000Animators(benchmark::State& state) {
    World w;
    w.Spawn(1000, true);
    Run(state, w);
}
BENCHMARK(BM_Frame1000Animators)->Unit(benchmark::kMicrosecond);

void BM_Frame1000Tweens(benchmark::State& state) {
    World w;
    w.Spawn(1000, false);
    // Has to follow Spawn, since it walks the objects spawned so far and would start nothing on an
    // empty list.
    w.StartTweens();
    Run(state, w);
}
BENCHMARK(BM_Frame1000Tweens)->Unit(benchmark::kMicrosecond);

void BM_Frame1000AnimatorsAnd1000Tweens(benchmark::State& state) {
    World w;
    w.Spawn(1000, true);
    // On odd objects the Walk clip and a tween both drive alpha, so the two systems write the same
    // field there.
    w.StartTweens();
    Run(state, w);
}
BENCHMARK(BM_Frame1000AnimatorsAnd1000Tweens)->Unit(benchmark::kMicrosecond);

// Parameters flip every frame on a tenth of the animators (cross-fades and
// instant transitions all the time).
void BM_FrameAnimatorsSwitchingStates(benchmark::State& state) {
    World w;
    w.Spawn(1000, true);
    // This benchmark has its own loop instead of Run, so it warms up by itself.
    w.rt.Frames(120);
    std::vector<anim::Animator*> animators;
    for (GameObject* go : w.objects) animators.push_back(go->GetComponent<anim::Animator>());
    // Looked up once by name; the index serves all the animators because they share one
    // controller.
    const int running = animators.front()->FindParameter("Running");
    long frame = 0, frames = 0;
    long before = test_support::Allocations();
    for (auto _ : state) {
        // Each frame touches 100 animators, starting at frame % 10. Frame 0 sets Running on 0, 10,
        // 20 and so on, frame 1 on 1, 11, 21; frames 10 to 19 clear it in the same order. Each
        // animator so flips every 10 frames, which leaves room for the 0.1 s fade into Run, 6
        // frames long.
        for (size_t i = static_cast<size_t>(frame % 10); i < animators.size(); i += 10)
            animators[i]->SetBool(running, (frame / 10) % 2 == 0);
        w.rt.Frame(1.0 / 60);
        ++frame;
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(test_support::Allocations() - before) / std::max(frames, 1L);
}
BENCHMARK(BM_FrameAnimatorsSwitchingStates)->Unit(benchmark::kMicrosecond);

// 100 short tweens made and finished every frame: the pool reuses its records.
void BM_FrameTweenChurn(benchmark::State& state) {
    World w;
    w.Spawn(100, false);
    // A tween of 0.01 s is shorter than the 1/60 s frame that follows, so each batch is over
    // before the next is made.
    auto churn = [&] {
        for (GameObject* go : w.objects)
            tween::Tween::LocalMoveX(go->transform(), 1.0f, 0.01f).SetEase(tween::Ease::OutQuad);
    };
    // Ten rounds of the same work before counting, so the pool has already met its peak of 100
    // tweens.
    for (int i = 0; i < 10; ++i) {
        churn();
        w.rt.Frame(1.0 / 60);
    }
    long frames = 0;
    long before = test_support::Allocations();
    for (auto _ : state) {
        // Inside the timed loop on purpose: making the tweens is part of the cost measured.
        churn();
        w.rt.Frame(1.0 / 60);
        ++frames;
    }
    state.counters["allocs/frame"] = static_cast<double>(test_support::Allocations() - before) / std::max(frames, 1L);
}
BENCHMARK(BM_FrameTweenChurn)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace engine
