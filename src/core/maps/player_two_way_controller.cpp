/*
 * Hands one index, map and loading screen type to a child spawner and a child teleporter, so that
 * both ends of the passage agree. Awake does this from the object's own fields when `setup` is
 * set; otherwise a caller runs Setup with its values. The spawner compares its index in its own
 * Start, so Setup has to come before that.
 */
#include "core/maps/player_two_way_controller.h"

#include "engine/object/game_object.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(PlayerTwoWayController, engine::Component)

void PlayerTwoWayController::Describe(engine::TypeBuilder<PlayerTwoWayController>& t) {
    t.Field("setup", &PlayerTwoWayController::setup)
        .Field("spawnerIndex", &PlayerTwoWayController::spawnerIndex)
        .Field("map", &PlayerTwoWayController::map)
        .Field("loadingScreenType", &PlayerTwoWayController::loadingScreenType)
        .Field("spawnerDisabled", &PlayerTwoWayController::spawnerDisabled)
        .Field("playerSpawnerController", &PlayerTwoWayController::playerSpawnerController)
        .Field("playerTeleporterController", &PlayerTwoWayController::playerTeleporterController);
}

void PlayerTwoWayController::Awake() {
    if (setup) Setup(spawnerIndex, map);
}

void PlayerTwoWayController::Setup(std::string index, const hub::MapObject* target) {
    spawnerIndex = std::move(index);
    map = target;
    if (!playerSpawnerController.Get())
        playerSpawnerController = gameObject()->GetComponentInChildren<PlayerSpawnerController>(true);
    if (!playerTeleporterController.Get())
        playerTeleporterController = gameObject()->GetComponentInChildren<PlayerTeleporterController>(true);

    if (PlayerSpawnerController* spawner = playerSpawnerController.Get()) {
        engine::Transform& st = spawner->transform();
        // Cancels the passage's own turn: with the passage at 90 degrees, a spawner directly under
        // it gets -90 and so stands upright.
        st.SetLocalEulerAngles({0, 0, -transform().RotationZ()});
        if (spawnerDisabled) {
            spawner->gameObject()->SetActive(false);
        } else {
            engine::Vec3 from = transform().Position();
            engine::Vec3 to = st.Position();
            engine::Vec2 d{to.x - from.x, to.y - from.y};
            // The walk leads from the passage toward the spawner: (2, 0) to (2, 3) gives (0, 1).
            // Closer than 1e-5 there is no usable direction, and zero means no walk.
            engine::Vec2 dir = d.Length() < 1e-5f ? engine::Vec2{0, 0} : d.Normalized();
            spawner->SetInformation(spawnerIndex, dir);
        }
    }
    if (PlayerTeleporterController* teleporter = playerTeleporterController.Get())
        teleporter->SetInformation(map, spawnerIndex, loadingScreenType);
}

}  // namespace core::maps
