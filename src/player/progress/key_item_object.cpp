#include "player/progress/key_item_object.h"

namespace player::progress {

SPROUT_REGISTER_ASSET(KeyItemObject, ItemObject)

}  // namespace player::progress
