// Save file write and read for a store of 1,000 mixed records, about the
// size of a late-game save.
#include <benchmark/benchmark.h>

#include "persistence/save/nrbf_codec.h"
#include "persistence/save/save_text.h"

namespace {

using namespace persistence::save;

// Builds the same store for a given size each time, with the four record kinds in turn: 1,000
// records give 250 of each. Record 5, for example, is the int "quest_5_step" with value 35, and
// record 6 the float "timer_6" with 1.5.
DataContainer MakeSave(int records) {
    DataContainer c;
    c.version = 1;
    // A fixed number, not tied to how many records are added.
    c.count = 123456;
    for (int i = 0; i < records; ++i) {
        const std::string id = std::to_string(i);
        switch (i % 4) {
            case 0: c.bools->push_back(DataBool{"item_" + id + "_picked_up", i % 3 == 0}); break;
            case 1: c.ints->push_back(DataInt{"quest_" + id + "_step", i * 7}); break;
            case 2: c.floats->push_back(DataFloat{"timer_" + id, static_cast<float>(i) * 0.25f}); break;
            default: c.strings->push_back(DataString{"npc_" + id + "_name", "Sprout the " + id}); break;
        }
    }
    return c;
}

void BM_WriteContainer(benchmark::State& state) {
    const DataContainer c = MakeSave(static_cast<int>(state.range(0)));
    // Declared outside the loop so that its memory can be reused from one write to the next.
    std::vector<std::uint8_t> out;
    for (auto _ : state) {
        WriteContainer(c, out);
        benchmark::DoNotOptimize(out.data());
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * out.size()));
}
BENCHMARK(BM_WriteContainer)->Arg(1000)->Unit(benchmark::kMicrosecond);

void BM_ReadContainer(benchmark::State& state) {
    const std::vector<std::uint8_t> bytes = WriteContainer(MakeSave(static_cast<int>(state.range(0))));
    for (auto _ : state) {
        ReadResult r = ReadContainer(bytes);
        // A failed read marks the benchmark as an error, so the time of a broken decode is not
        // taken for a result.
        if (!r.ok()) state.SkipWithError(r.error.c_str());
        benchmark::DoNotOptimize(r);
    }
    state.SetBytesProcessed(static_cast<std::int64_t>(state.iterations() * bytes.size()));
}
// The tenfold larger store shows whether reading time grows in step with size.
BENCHMARK(BM_ReadContainer)->Arg(1000)->Arg(10000)->Unit(benchmark::kMicrosecond);

void BM_DumpText(benchmark::State& state) {
    // The same 1,000 records as BM_WriteContainer, so the text and binary times can be compared.
    const DataContainer c = MakeSave(1000);
    for (auto _ : state) benchmark::DoNotOptimize(DumpText(c));
}
BENCHMARK(BM_DumpText)->Unit(benchmark::kMicrosecond);

}  // namespace
