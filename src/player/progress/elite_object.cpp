/*
 * Registers the elite modifier asset, which carries data and no behaviour.
 */
#include "player/progress/elite_object.h"

namespace player::progress {
SPROUT_REGISTER_ASSET(EliteObject, engine::Asset)
}  // namespace player::progress
