#pragma once
// Seams provided by player/crops.
//   Flame  object seam of the flame crop's controller; called by
//          FlammableController on the flame it spawned.
#include "core/base/seam.h"
#include "engine/base/math.h"

namespace combat::life {
class FlammableController;
}  // namespace combat::life

namespace core::seams {

// The flame of a burning thing.
class Flame {
public:
    virtual ~Flame() = default;
    // `lightNow` false: it lights through its own animation.
    virtual void SetupFlame(combat::life::FlammableController* owner, engine::Vec2 offset, bool lightNow) = 0;
    virtual bool IsLit() const = 0;
};

}  // namespace core::seams

SPROUT_OBJECT_SEAM(Flame, "player/crops", "FlameCropController")
