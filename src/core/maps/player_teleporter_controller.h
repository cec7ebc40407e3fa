#pragma once
// Where the player leaves a map: a teleporter names the map and spawner
// index on the other side, and starts the map change when the player
// touches it.
#include <string>

#include "core/base/loading_screen_type.h"
#include "core/hub/map_object.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace core::maps {

class PlayerTeleporterController : public engine::Component {
    SPROUT_COMPONENT(PlayerTeleporterController)
public:
    const hub::MapObject* map = nullptr;
    std::string spawnerIndex;
    base::LoadingScreenType loadingScreenType = base::LoadingScreenType::Fade;

    void SetInformation(const hub::MapObject* target, std::string index, base::LoadingScreenType type);
    // Sets the target on the game manager and asks for the change; false when
    // nothing happened (refused during a train-mode change, or the loading
    // manager dropped it).
    bool Teleport();

    void OnTriggerEnter2D(engine::physics::Collider& other) override;
    void OnCollisionEnter2D(const engine::physics::Collision& collision) override;

    static void Describe(engine::TypeBuilder<PlayerTeleporterController>& t);

private:
    void Touched(engine::GameObject* other);
};

}  // namespace core::maps
