#pragma once
// A two-way passage between maps under one spawner index; it sets its
// children up when it wakes (with `setup`) or when its doorway starts.
#include <string>

#include "core/base/loading_screen_type.h"
#include "core/hub/map_object.h"
#include "core/maps/player_spawner_controller.h"
#include "core/maps/player_teleporter_controller.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace core::maps {

// A passage both ways: a spawner (where the player arrives, walking out) and
// a teleporter (where the player leaves), children of its object.
class PlayerTwoWayController : public engine::Component {
    SPROUT_COMPONENT(PlayerTwoWayController)
public:
    bool setup = false;  // configure itself when created
    std::string spawnerIndex;
    const hub::MapObject* map = nullptr;
    base::LoadingScreenType loadingScreenType = base::LoadingScreenType::Fade;
    bool spawnerDisabled = false;  // exit only
    engine::Ref<PlayerSpawnerController> playerSpawnerController;
    engine::Ref<PlayerTeleporterController> playerTeleporterController;

    void Awake() override;
    void Setup(std::string index, const hub::MapObject* target);

    static void Describe(engine::TypeBuilder<PlayerTwoWayController>& t);
};

}  // namespace core::maps
