/*
 * Registers the hat asset type on top of the item base.
 */
#include "player/progress/hat_item_object.h"

namespace player::progress {

SPROUT_REGISTER_ASSET(HatItemObject, ItemObject)

}  // namespace player::progress
