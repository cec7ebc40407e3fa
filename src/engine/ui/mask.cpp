/*
 * Registers Mask as a component type deriving directly from Component.
 */
#include "engine/ui/mask.h"

namespace engine::ui {
SPROUT_REGISTER_COMPONENT(Mask, engine::Component)
}  // namespace engine::ui
