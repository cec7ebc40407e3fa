/*
 * Reads one save flag in Start and switches two objects in opposite directions from it; a flag set
 * later shows only when Start next runs.
 */
#include "world/quests/mission_controller.h"

#include "engine/object/game_object.h"
#include "persistence/save/read_write_save_manager.h"

namespace world::quests {

SPROUT_REGISTER_COMPONENT(MissionController, engine::Component)

void MissionController::Start() {
    auto* save = persistence::save::ReadWriteSaveManager::Instance();
    // An empty identifier or a missing save manager counts as not done.
    const bool done = !identifier.empty() && save && save->GetData(identifier, false, false);
    if (auto* page = pageObject.Get()) page->SetActive(!done);
    if (auto* tear = tearObject.Get()) tear->SetActive(done);
}

}  // namespace world::quests
