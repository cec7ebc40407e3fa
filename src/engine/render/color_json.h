#pragma once
// Colours in render data files: "#RRGGBB", "#RRGGBBAA" or [r, g, b(, a)] in 0..1.
#include <nlohmann/json.hpp>

#include "engine/base/math.h"

namespace engine::render {

// False (and `out` untouched) when `j` is not a colour.
bool ParseColor(const nlohmann::json& j, Color& out);

}  // namespace engine::render
