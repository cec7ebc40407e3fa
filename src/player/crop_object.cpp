/*
 * Registers CropObject with the engine as an asset type.
 */
#include "player/crop_object.h"

namespace player {
SPROUT_REGISTER_ASSET(CropObject, engine::Asset)
}  // namespace player
