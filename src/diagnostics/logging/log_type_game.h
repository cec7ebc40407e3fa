#pragma once
// Categories of the game's diagnostic messages, from least to most severe.
#include <array>

#include "engine/object/field_traits.h"

namespace diagnostics::logging {

enum class LogTypeGame : int {
    All = 0,       // chatty traces: menu selection, save-store writes and reads
    System = 1,    // platform services: sign-in, achievements, review, static data
    Gameplay = 2,  // a few gameplay notes
    Error = 3,     // cloud saved-game failures; never written by the facade
};

}  // namespace diagnostics::logging

template <>
struct engine::EnumNames<diagnostics::logging::LogTypeGame> {
    static constexpr std::array names{"All", "System", "Gameplay", "Error"};
};
