/*
 * Registers EliteObject with the engine as a kind of asset.
 */
#include "player/elite_object.h"

namespace player {
SPROUT_REGISTER_ASSET(EliteObject, engine::Asset)
}  // namespace player
