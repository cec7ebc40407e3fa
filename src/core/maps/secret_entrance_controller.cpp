/*
 * Polls the save flag in Update and, once it is set, instantiates the interaction template as a
 * child and hooks Use to it, which asks for the map change. interactionController marks the work
 * as done: while it holds an object, Update returns before it reads the flag. If that handle
 * becomes empty, a later update creates a new point.
 */
#include "core/maps/secret_entrance_controller.h"

#include <vector>

#include "core/maps/change_map.h"
#include "core/maps/save_flag.h"
#include "core/seams/player_character.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/scene/template.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(SecretEntranceController, engine::Component)

void SecretEntranceController::Describe(engine::TypeBuilder<SecretEntranceController>& t) {
    t.Field("indentifierToUnlock", &SecretEntranceController::indentifierToUnlock)
        .Field("interactionOffset", &SecretEntranceController::interactionOffset)
        .Field("map", &SecretEntranceController::map)
        .Field("spawnerIndex", &SecretEntranceController::spawnerIndex)
        .Field("loadingScreenType", &SecretEntranceController::loadingScreenType)
        .Field("interactionPrefab", &SecretEntranceController::interactionPrefab)
        .Method("Use", &SecretEntranceController::Use);
}

void SecretEntranceController::Update() {
    if (interactionController.Get() || !SaveFlag(indentifierToUnlock)) return;
    if (!interactionPrefab) {
        // Update comes back here every frame while the template is missing, so warned_ limits the
        // message to one.
        if (!warned_) engine::log::Warning("secret entrance \"" + spawnerIndex + "\": no interactionPrefab");
        warned_ = true;
        return;
    }
    engine::GameObject* point = engine::Instantiate(interactionPrefab, gameObject());
    if (!point) return;
    point->transform().SetLocalPosition(interactionOffset);
    // Stored before the search below, so a point without an interact event is kept, and neither it
    // nor its warning is repeated every frame.
    interactionController = point;
    seams::InteractionPoint* interaction = nullptr;
    std::vector<engine::Component*> all;
    point->GetComponentsInChildren(engine::Component::StaticType(), all, true);
    // Tries the collected components in turn; if none matches, the last failed cast leaves the
    // pointer null.
    for (engine::Component* c : all)
        if ((interaction = dynamic_cast<seams::InteractionPoint*>(c))) break;
    if (interaction)
        interaction->AddInteractListener([this] { Use(); }, this);
    else
        engine::log::Warning("secret entrance \"" + spawnerIndex + "\": its interaction point has no interact event");
}

void SecretEntranceController::Use() { ChangeMap(map, spawnerIndex, loadingScreenType, gameObject()->scene()); }

}  // namespace core::maps
