#pragma once
// Where the player enters and leaves maps. A spawner index names both ends
// of a passage: the spawner whose index is the game manager's current one
// creates the player; a teleporter names the map and index on the other
// side and starts the map change.
#include <array>
#include <string>

#include "core/base/loading_screen_type.h"
#include "core/hub/map_object.h"
#include "engine/base/math.h"
#include "engine/object/field_traits.h"

namespace core::maps {

class PlayerSpawnerController : public engine::Component {
    SPROUT_COMPONENT(PlayerSpawnerController)
public:
    static constexpr int walkTicks = 8;

    std::string spawnerIndex;
    engine::Vec2 direction{0, 0};  // the entry walk; zero for none
    bool knockOut = false;
    engine::Vec2 offset{0, 0};     // where the player appears, relative to the spawner
    engine::Ref<engine::GameObject> playerController;  // the player it created

    void Start() override;
    void SetInformation(std::string index, engine::Vec2 entryDirection);
    bool IsWalking() const { return walkLeft_ > 0; }

    static void Describe(engine::TypeBuilder<PlayerSpawnerController>& t);

private:
    engine::Routine EntryWalk();
    int walkLeft_ = 0;
    engine::Ref<engine::Component> arrival_;  // the created player's PlayerArrival part
};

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

// An offset that a teleporter crop adds to the arrival of an object landing here.
class TeleporterOffsetController : public engine::Component {
    SPROUT_COMPONENT(TeleporterOffsetController)
public:
    engine::Vec3 offset{0, 0, 0};
    engine::Vec3 GetOffset() const { return offset; }
    static void Describe(engine::TypeBuilder<TeleporterOffsetController>& t) {
        t.Field("offset", &TeleporterOffsetController::offset);
    }
};

// A map change as every trigger does it: the target map and spawner on the
// game manager, then "Main" again with the given transition, unloading the
// caller's scene. False when the change was not accepted.
bool ChangeMap(const hub::MapObject* map, const std::string& spawnerIndex, base::LoadingScreenType type,
               engine::Scene* sceneToUnload);

}  // namespace core::maps
