/*
 * Keeps the shared list of teleport points and tells whether the player is far enough from a given
 * one. Start adds the point to Instances and OnDestroy takes it out, so no pointer to a destroyed
 * point stays behind. Update looks for the player until it has one, and IsClear measures against
 * it.
 */
#include "train/run/conductor_teleport_point_controller.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/object/type_info.h"
#include "player/character/player_controller.h"

namespace train::run {

SPROUT_REGISTER_COMPONENT(ConductorTeleportPointController, engine::Component)

std::vector<ConductorTeleportPointController*> ConductorTeleportPointController::Instances;

void ConductorTeleportPointController::Describe(engine::TypeBuilder<ConductorTeleportPointController>& t) {
    t.Field("safePlayerDistance", &ConductorTeleportPointController::safePlayerDistance)
        .Field("offset", &ConductorTeleportPointController::offset);
}

void ConductorTeleportPointController::Start() {
    Instances.push_back(this);
    listed_ = true;
}

void ConductorTeleportPointController::OnDestroy() {
    // A point destroyed before its Start was never added.
    if (!listed_) return;
    listed_ = false;
    Instances.erase(std::remove(Instances.begin(), Instances.end(), this), Instances.end());
}

void ConductorTeleportPointController::Update() {
    if (playerObject.Get()) return;
    if (player::character::PlayerController* player = player::character::PlayerController::Connected())
        playerObject = player->gameObject();
}

bool ConductorTeleportPointController::IsClear() const {
    const engine::GameObject* player = playerObject.Get();
    // With no known player the point counts as not clear.
    if (!player) return false;
    const engine::Vec3 p = player->transform().Position();
    const engine::Vec3 q = gameObject()->transform().Position() + offset;
    const engine::Vec3 d = p - q;
    // Squared lengths save a square root. With a distance of 1, a player 2 units away gives 4 > 1
    // and is clear; exactly 1 unit is not.
    return d.x * d.x + d.y * d.y + d.z * d.z > safePlayerDistance * safePlayerDistance;
}

}  // namespace train::run
