#pragma once
// Where the player enters a map. A spawner index names both ends of a
// passage: when its map starts, the spawner whose index is the game
// manager's current one creates the player, and walks it out along its
// entry direction for a few frames.
#include <string>

#include "engine/base/math.h"
#include "engine/object/component.h"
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

}  // namespace core::maps
