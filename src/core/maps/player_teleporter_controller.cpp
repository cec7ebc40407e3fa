#include "core/maps/player_teleporter_controller.h"

#include "core/base/link.h"
#include "core/maps/change_map.h"
#include "core/seams/core_maps.h"
#include "core/seams/player_character.h"
#include "core/seams/player_progress.h"
#include "core/seams/train_run.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody2d.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(PlayerTeleporterController, engine::Component)

namespace {

// The player character itself: a thrown tool carries its thrower's tag, and
// throwing it at a teleporter must not change the map.
bool IsPlayer(engine::GameObject* go) {
    return go && go->CompareTag("Player") && core::base::FindOn<core::seams::PlayerArrival>(go) != nullptr;
}

}  // namespace

void PlayerTeleporterController::Describe(engine::TypeBuilder<PlayerTeleporterController>& t) {
    t.Field("map", &PlayerTeleporterController::map)
        .Field("spawnerIndex", &PlayerTeleporterController::spawnerIndex)
        .Field("loadingScreenType", &PlayerTeleporterController::loadingScreenType);
}

void PlayerTeleporterController::SetInformation(const hub::MapObject* target, std::string index,
                                                base::LoadingScreenType type) {
    map = target;
    spawnerIndex = std::move(index);
    loadingScreenType = type;
}

bool PlayerTeleporterController::Teleport() {
    const hub::MapObject* target = map;
    std::string index = spawnerIndex;
    if (core::seams::InTrainMode()) {
        // Asking the train for its next car moves the run on: a second touch
        // during the change must not skip a car.
        if (core::seams::IsSceneLoading()) return false;
        target = core::base::Seam<core::seams::TrainMode>::Get()->GetNextLevel();
        index = "train_last";
    }
    return ChangeMap(target, index, loadingScreenType, gameObject()->scene());
}

void PlayerTeleporterController::Touched(engine::GameObject* other) {
    if (!IsPlayer(other) || core::seams::IsPlayerDead()) return;
    Teleport();
}

void PlayerTeleporterController::OnTriggerEnter2D(engine::physics::Collider& other) {
    engine::GameObject* go = other.gameObject();
    if (!IsPlayer(go))
        if (auto* body = other.attachedRigidbody()) go = body->gameObject();
    Touched(go);
}

void PlayerTeleporterController::OnCollisionEnter2D(const engine::physics::Collision& collision) {
    Touched(collision.gameObject());
}

}  // namespace core::maps
