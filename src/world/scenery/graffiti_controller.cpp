#include "world/scenery/graffiti_controller.h"

#include "engine/object/game_object.h"
#include "world/scenery/save_flag.h"

namespace world::scenery {

SPROUT_REGISTER_COMPONENT(GraffitiController, engine::Component)

void GraffitiController::Start() {
    if (!GetSavedFlag(identifier)) engine::GameObject::Destroy(gameObject());
}

}  // namespace world::scenery
