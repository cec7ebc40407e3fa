#pragma once
// A key item; it has nothing beyond the item base.
#include "player/progress/item_object.h"

namespace player::progress {

class KeyItemObject : public ItemObject {
    SPROUT_ASSET(KeyItemObject)
public:
    ItemKind Kind() const override { return ItemKind::Key; }
};

}  // namespace player::progress
