// The interface's share of a frame: a pause-menu-sized tree (panels, a grid
// of 60 slots with icons and labels, a typed dialogue line) laid out, driven
// by navigation and built into a draw list each frame.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/runtime/runtime.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_system.h"

using namespace engine;
using namespace engine::ui;

namespace {

// Owns the input the benchmark queues its key events into and opens an input frame at each
// FrameBegin, on unscaled time. FrameBegin reads rt unchecked, so rt must be set before the first
// frame runs.
struct Devices : System {
    Runtime* rt = nullptr;
    input::InputSystem input;
    void FrameBegin() override { input.BeginFrame(rt->frameCount(), rt->unscaledDeltaTime()); }
};

// Stands in for a renderer: it only sums the item counts of the draw lists, so the cost of
// building them is measured without any drawing.
struct NullSink : UiDrawSink {
    size_t items = 0;
    void DrawUi(const UiDrawList& list) override { items += list.items.size(); }
};

GameObject* Element(const std::string& name, GameObject* parent, Vec2 size) {
    GameObject* go = GameObject::Create(name, parent);
    EnsureRectTransform(*go).SetSizeDelta(size);
    return go;
}

// Builds 6 rows of 10 slots, each slot with an icon and a label child: 180 objects besides the
// panel, the rows and the dialogue line. The names matter, as the benchmark finds its first
// selection by the path "Panel/Row0/Slot".
void BuildMenu(GameObject* canvas) {
    GameObject* panel = Element("Panel", canvas, {1400, 900});
    panel->AddComponent<Image>();
    panel->AddComponent<CanvasGroup>()->alpha = 0.9f;
    for (int row = 0; row < 6; ++row) {
        GameObject* r = Element("Row" + std::to_string(row), panel, {1300, 120});
        // Row centres step down by 130 from 350 to -300; at a height of 120 that leaves 10 between
        // rows.
        EnsureRectTransform(*r).SetAnchoredPosition({0, 350.0f - 130.0f * row});
        auto* h = r->AddComponent<HorizontalLayoutGroup>();
        // Ten slots of 120 and nine gaps of 10 take 1290 of the row's 1300.
        h->spacing = 10;
        for (int i = 0; i < 10; ++i) {
            GameObject* slot = Element("Slot", r, {120, 120});
            slot->AddComponent<Image>();
            slot->AddComponent<Button>();
            Element("Icon", slot, {80, 80})->AddComponent<Image>()->sprite = "icon";
            Element("Label", slot, {120, 30})->AddComponent<Text>()->SetText("Item " + std::to_string(i));
        }
    }
    GameObject* line = Element("Dialogue", canvas, {1200, 200});
    // The second colour has zero alpha: the tail is in the string but unseen, like the part of a
    // line not yet typed.
    line->AddComponent<Text>()->SetText(
        "The conductor leans out: <color=#FFE08A>all aboard</color>, the next car<color=#00000000> is full of "
        "onions and nobody knows why.</color>");
}

void BM_InterfaceFrame(benchmark::State& state) {
    log::SetStderrEnabled(false);
    Devices devices;  // outlives the runtime, which holds it as a system
    Runtime rt;
    rt.SetActiveScene(rt.CreateScene("Bench"));
    devices.rt = &rt;
    rt.AddSystem(&devices, engine::SystemOrder::Devices);
    NullSink sink;
    UiSystem::SetDrawSink(&sink);
    GameObject::Create("EventSystem")->AddComponent<EventSystem>();
    GameObject* canvas = GameObject::Create("Canvas");
    canvas->AddComponent<Canvas>()->referenceResolution = {1920, 1080};
    BuildMenu(canvas);
    EventSystem::Current()->SetSelectedGameObject(canvas->FindChild("Panel/Row0/Slot"));
    // Run untimed, so the work of the first frames after building stays out of the measurement.
    rt.Frames(3);
    std::uint64_t frame = rt.frameCount();
    for (auto _ : state) {
        // Hold right on the d-pad half the time so navigation and fades work too.
        ++frame;
        // Right goes down on multiples of 40 and up 20 frames later: down at 80, up at 100, down
        // again at 120.
        if (frame % 40 == 0) devices.input.QueueEvent(input::RawEvent::KeyDownEvent(input::Key::RightArrow));
        if (frame % 40 == 20) devices.input.QueueEvent(input::RawEvent::KeyUpEvent(input::Key::RightArrow));
        rt.Frame(1.0 / 60);
    }
    benchmark::DoNotOptimize(sink.items);
    // The sink is a local destroyed before the runtime, so the interface must let go of its
    // pointer first.
    UiSystem::SetDrawSink(nullptr);
    log::SetStderrEnabled(true);
}
BENCHMARK(BM_InterfaceFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
