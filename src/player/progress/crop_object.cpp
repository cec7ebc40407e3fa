/*
 * Registers CropObject with the engine as a kind of asset.
 */
#include "player/progress/crop_object.h"

namespace player::progress {
SPROUT_REGISTER_ASSET(CropObject, engine::Asset)
}  // namespace player::progress
