// Frame-loop costs: a frame of many live objects, and template create/destroy.
#include <benchmark/benchmark.h>

#include "engine/base/log.h"
#include "engine/object/field_traits.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/template.h"

using namespace engine;

namespace {
class Ticker : public Component {
    SPROUT_COMPONENT(Ticker)
public:
    int ticks = 0;
    float speed = 1;
    void Update() override { ++ticks; }
    static void Describe(TypeBuilder<Ticker>& t) { t.Field("ticks", &Ticker::ticks).Field("speed", &Ticker::speed); }
};
SPROUT_REGISTER_COMPONENT(Ticker, Component)
}  // namespace

static void BM_FrameWithLiveObjects(benchmark::State& state) {
    Runtime rt;
    rt.CreateScene("Bench");
    for (int i = 0; i < state.range(0); ++i) GameObject::Create("o")->AddComponent<Ticker>();
    rt.Frame(1.0 / 60);
    for (auto _ : state) rt.Frame(1.0 / 60);
    state.SetLabel("objects with one Update each");
}
BENCHMARK(BM_FrameWithLiveObjects)->Arg(1000)->Unit(benchmark::kMicrosecond);

static void BM_CreateDestroyFromTemplate(benchmark::State& state) {
    Runtime rt;
    rt.CreateScene("Bench");
    const Template* t = Templates::Add(
        "BenchThing", json::parse(R"({"name": "Thing", "components": [{"type": "Ticker", "speed": 2}],
                                      "children": [{"name": "Child", "components": [{"type": "Ticker"}]}]})"));
    std::vector<GameObject*> made(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (auto& m : made) m = Instantiate(t, Vec3{1, 2, 0});
        for (auto* m : made) GameObject::Destroy(m);
        rt.Frame(1.0 / 60);
    }
    state.SetLabel("objects (each with a child) created and destroyed");
}
BENCHMARK(BM_CreateDestroyFromTemplate)->Arg(1000)->Unit(benchmark::kMillisecond);
