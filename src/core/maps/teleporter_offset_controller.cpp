/*
 * Registers the offset component with the engine under its Component base.
 */
#include "core/maps/teleporter_offset_controller.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(TeleporterOffsetController, engine::Component)

}  // namespace core::maps
