#pragma once
// `sprout --list-types`: every type in the type registry (components and
// assets) with the source file that registers it, for finding a type named
// in data or a log.
#include <string>

namespace app {

// One line a type, sorted by name: name, kind, source file below src/.
std::string TypeList();

}  // namespace app
