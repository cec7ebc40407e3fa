#pragma once
// The player character as the spawner that creates it sees it. The player's
// component implements it (the player module comes later); the spawner looks
// for it on the object it created. Without it the player just appears.
#include "engine/base/math.h"

namespace core::maps {

class PlayerArrival {
public:
    virtual ~PlayerArrival() = default;
    // The player arrives lying down.
    virtual void SetKnockedOut() = 0;
    // One frame of the entry walk: walk in `direction` and reset the horizontal flip.
    virtual void EntryWalk(engine::Vec2 direction) = 0;
};

}  // namespace core::maps
