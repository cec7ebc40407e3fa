// Feeds arbitrary bytes to the save file reader and to the text parser. Besides
// "never crash, never hang", whatever either accepts must survive a trip
// through the other forms unchanged.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "persistence/save/nrbf_codec.h"
#include "persistence/save/save_text.h"

using namespace persistence::save;

namespace {

void Check(bool ok) {
    if (!ok) __builtin_trap();
}

// Container -> save file -> container, and container -> text -> container.
void CheckRoundTrips(const DataContainer& c, bool exactBytes) {
    const ReadResult again = ReadContainer(WriteContainer(c));
    Check(again.ok());
    // The writer replaces bytes that are not UTF-8, which only text can hold.
    if (exactBytes) Check(*again.container == c);
    const TextParseResult parsed = ParseText(DumpText(c));
    Check(parsed.ok());
    Check(*parsed.container == c);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ReadResult read = ReadContainer({data, size});
    Check(read.ok() != read.error.size() > 0);
    if (read.ok()) CheckRoundTrips(*read.container, true);

    const TextParseResult parsed = ParseText({reinterpret_cast<const char*>(data), size});
    Check(parsed.ok() != parsed.error.size() > 0);
    if (parsed.ok()) CheckRoundTrips(*parsed.container, false);
    return 0;
}
