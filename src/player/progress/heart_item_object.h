#pragma once
// A heart container: picking one up adds a heart instead of entering an
// inventory.
#include "player/progress/item_object.h"

namespace player::progress {

class HeartItemObject : public ItemObject {
    SPROUT_ASSET(HeartItemObject)
public:
    ItemKind Kind() const override { return ItemKind::Heart; }
};

}  // namespace player::progress
