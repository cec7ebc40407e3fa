/*
 * Registers the heart container asset as a kind of item.
 */
#include "player/progress/heart_item_object.h"

namespace player::progress {

SPROUT_REGISTER_ASSET(HeartItemObject, ItemObject)

}  // namespace player::progress
