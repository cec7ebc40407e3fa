#pragma once
// What the creatures share: the player as a living thing and the view that
// game rules call "on screen".
#include "engine/base/math.h"

namespace combat::critters {

// The unshaken camera view at the fixed logical resolution: the gameplay
// camera's when one is connected, else the main camera's at its position.
// False when there is no camera at all.
bool LogicalView(engine::Rect& out);

// True when the rectangles overlap (touching edges count).
constexpr bool Overlaps(const engine::Rect& a, const engine::Rect& b) {
    return a.x <= b.x + b.width && b.x <= a.x + a.width && a.y <= b.y + b.height && b.y <= a.y + a.height;
}

}  // namespace combat::critters
