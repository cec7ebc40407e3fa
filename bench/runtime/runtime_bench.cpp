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

// Many children of one parent, each destroyed on its own, as a map's content
// or a swarm of effects is: the end-of-frame destruction must stay linear in
// their number. Goal: 16,000 created and destroyed under 20 ms.
static void BM_CreateDestroySiblings(benchmark::State& state) {
    Runtime rt;
    rt.CreateScene("Bench");
    GameObject* parent = GameObject::Create("Parent");
    std::vector<GameObject*> made(static_cast<size_t>(state.range(0)));
    for (auto _ : state) {
        for (auto& m : made) {
            m = GameObject::Create("o");
            m->SetParent(parent, false);
        }
        for (auto* m : made) GameObject::Destroy(m);
        rt.Frame(1.0 / 60);
    }
    state.SetLabel("children of one parent created and destroyed one by one");
}
BENCHMARK(BM_CreateDestroySiblings)->Arg(16000)->Unit(benchmark::kMillisecond);

// A train car's content: a tree of 2,000 objects (rows of props, each with a
// few parts) destroyed with its root and built again from its template.
// Goal: under 5 ms.
static void BM_DestroyAndBuildCar(benchmark::State& state) {
    Runtime rt;
    rt.CreateScene("Bench");
    json part = json::parse(R"({"name": "Part", "components": [{"type": "Ticker"}]})");
    json prop = json::parse(R"({"name": "Prop", "components": [{"type": "Ticker"}], "children": []})");
    for (int i = 0; i < 3; ++i) prop["children"].push_back(part);
    json car = json::parse(R"({"name": "Car", "children": []})");
    for (int i = 0; i < 500; ++i) car["children"].push_back(prop);  // 1 + 500 * 4 objects
    const Template* t = Templates::Add("BenchCar", car);
    GameObject* built = Instantiate(t);
    rt.Frame(1.0 / 60);
    for (auto _ : state) {
        GameObject::Destroy(built);
        rt.Frame(1.0 / 60);
        built = Instantiate(t);
    }
    state.SetLabel("a 2,001-object car destroyed and rebuilt");
}
BENCHMARK(BM_DestroyAndBuildCar)->Unit(benchmark::kMillisecond);
