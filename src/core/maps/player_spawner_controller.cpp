/*
 * Creates the player at the spawner whose index matches the game manager's current one, then walks
 * it out. Start turns away the other spawners and a second player, instantiates the template under
 * the spawner, places it by the offset and looks for its PlayerArrival component. EntryWalk then
 * runs as a routine and drives that component frame by frame until walkLeft_ reaches zero, the
 * same count that IsWalking reads.
 */
#include "core/maps/player_spawner_controller.h"

#include "core/hub/game_manager.h"
#include "core/seams/player_character.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/scene/template.h"
#include "engine/time/routine.h"
#include "player/progress/player_manager.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(PlayerSpawnerController, engine::Component)

namespace {

// The player made by the last spawner: the player connects to its manager
// only in its own first frame, so a second spawner of the same index in the
// same pass must see this one.
engine::Ref<engine::GameObject>& LastSpawnedPlayer() {
    static engine::Ref<engine::GameObject> player;
    return player;
}

engine::Component* FindArrival(engine::GameObject* go) {
    for (const auto& c : go->components())
        if (dynamic_cast<seams::PlayerArrival*>(c.get())) return c.get();
    return nullptr;
}

}  // namespace

void PlayerSpawnerController::Describe(engine::TypeBuilder<PlayerSpawnerController>& t) {
    t.Field("spawnerIndex", &PlayerSpawnerController::spawnerIndex)
        .Field("direction", &PlayerSpawnerController::direction)
        .Field("knockOut", &PlayerSpawnerController::knockOut)
        .Field("offset", &PlayerSpawnerController::offset);
}

void PlayerSpawnerController::SetInformation(std::string index, engine::Vec2 entryDirection) {
    spawnerIndex = std::move(index);
    direction = entryDirection;
}

void PlayerSpawnerController::Start() {
    auto* pm = player::progress::PlayerManager::Instance();
    hub::GameManager* gm = hub::GameManager::Instance();
    if (!gm || gm->GetCurrentSpawnerIndex() != spawnerIndex) return;
    if ((pm && pm->GetConnectedToPlayer()) || LastSpawnedPlayer().Get()) return;
    const engine::Template* prefab = pm ? pm->GetPlayerPrefab() : nullptr;
    if (!prefab) {
        engine::log::Warning("player spawner \"" + spawnerIndex + "\": no player template to create");
        return;
    }
    engine::GameObject* created = engine::Instantiate(prefab, gameObject());
    if (!created) return;
    created->transform().SetLocalPosition({offset.x, offset.y, 0});
    playerController = created;
    LastSpawnedPlayer() = created;
    // Null when no component implements PlayerArrival: the player still appears and the walk still
    // counts down, but nothing is knocked out or moved.
    arrival_ = FindArrival(created);
    auto* arrival = dynamic_cast<seams::PlayerArrival*>(arrival_.Get());
    if (knockOut && arrival) arrival->SetKnockedOut();
    // The squared length is compared, so a direction shorter than 1e-5 counts as none: {0, 0}
    // starts no walk, {0, 1} starts one of 8 ticks.
    if (direction.SqrLength() >= 1e-10f) {
        // Must be set before the routine starts, as its loop runs only while the count is above
        // zero.
        walkLeft_ = walkTicks;
        StartRoutine(EntryWalk());
    }
}

engine::Routine PlayerSpawnerController::EntryWalk() {
    while (walkLeft_ > 0) {
        // The player may be gone in the middle of the walk; breaking out lets the count be cleared
        // below, so IsWalking does not stay true.
        if (!playerController.Get()) break;
        if (auto* arrival = dynamic_cast<seams::PlayerArrival*>(arrival_.Get())) arrival->EntryWalk(direction);
        --walkLeft_;
        co_await engine::NextFrame();
    }
    walkLeft_ = 0;
}

}  // namespace core::maps
