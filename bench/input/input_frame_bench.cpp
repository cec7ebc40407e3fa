// What input costs per rendered frame with a game-sized action set, and how
// fast a long replay loads.
#include <benchmark/benchmark.h>

#include "engine/base/log.h"
#include "engine/input/action_map.h"
#include "engine/input/action_set.h"
#include "engine/input/replay_format.h"

namespace engine::input {
namespace {

// Makes 15 actions, each with a stick-axis and a pad-button binding, plus a key where the table
// has one. Entries 4 to 7 have no key, so the second two-axis action below is driven by the pad
// alone.
void BuildGameLikeSet(ActionSet& set) {
    const Key keys[] = {Key::LeftArrow, Key::RightArrow, Key::UpArrow, Key::DownArrow, Key::None, Key::None,
                        Key::None,      Key::None,       Key::Z,       Key::X,         Key::C,    Key::A,
                        Key::S,         Key::Return,     Key::Escape};
    // The bound must equal the length of keys, so a longer or shorter table needs both changed.
    for (int i = 0; i < 15; ++i) {
        Action& a = set.CreateAction("Action " + std::to_string(i));
        if (keys[i] != Key::None) a.AddDefaultBinding(Binding::FromKey(keys[i]));
        a.AddDefaultBinding(Binding::FromPadAxis(i % 2 ? PadAxis::LeftX : PadAxis::RightY, i % 3 ? 1 : -1));
        a.AddDefaultBinding(Binding::FromPadButton(static_cast<PadButton>(i % kPadButtonCount)));
    }
    auto& acts = set.Actions();
    // The order is left, right, down, up, which is why acts[3] (down arrow) comes before acts[2]
    // (up arrow).
    set.CreateTwoAxisAction(*acts[0], *acts[1], *acts[3], *acts[2]);
    set.CreateTwoAxisAction(*acts[4], *acts[5], *acts[7], *acts[6]);
}

void BM_BeginFrameWithActions(benchmark::State& state) {
    log::SetStderrEnabled(false);
    InputSystem in;
    ActionSet set(in);
    BuildGameLikeSet(set);
    ActionMap map(in, "Player");
    for (const char* name : {"Use", "Interaction", "Swap", "Start", "LeftSwap", "RightSwap"})
        map.AddButton(name).AddBinding(Binding::FromPadButton(PadButton::A));
    map.AddVector2("Move").AddStick(PadStick::Left);
    map.AddVector2("Aim").AddStick(PadStick::Right);
    in.QueueEvent(RawEvent::PadAddedEvent(0));
    in.QueueEvent(RawEvent::PadAddedEvent(1));
    std::uint64_t frame = 0;
    // This frame runs outside the timed loop to take in the two pad-added events; the loop then
    // starts at frame 1.
    in.BeginFrame(frame++, 1.0f / 60);
    for (auto _ : state) {
        // A few events a frame: a stick sweeping, a key toggling.
        in.QueueEvent(RawEvent::PadAxisEvent(0, PadAxis::LeftX, static_cast<float>(frame % 100) / 100.0f));
        // Z goes down on odd frames and up on even ones, so the key of action 8, the one read
        // below, changes in every measured frame.
        in.QueueEvent(frame % 2 ? RawEvent::KeyDownEvent(Key::Z) : RawEvent::KeyUpEvent(Key::Z));
        in.BeginFrame(frame++, 1.0f / 60);
        benchmark::DoNotOptimize(set.Actions()[8]->WasPressed());
    }
}
BENCHMARK(BM_BeginFrameWithActions);

void BM_ParseReplay(benchmark::State& state) {
    std::string text = "# sprout input v1\n";
    for (int f = 0; f < 10000; ++f) {
        text += std::to_string(f) + " pad 0 axis leftx 0." + std::to_string(f % 10) + "\n";
        text += std::to_string(f) + (f % 2 ? " key down Z\n" : " key up Z\n");
    }
    for (auto _ : state) {
        ReplayScript s = ParseReplay(text);
        benchmark::DoNotOptimize(s.events.data());
    }
    // Two event lines for each of the 10,000 frames; the header line is not counted. Change this
    // together with the loop above.
    state.SetItemsProcessed(state.iterations() * 20000);
}
BENCHMARK(BM_ParseReplay);

}  // namespace
}  // namespace engine::input
