/*
 * Creates an interaction bubble under an owner's object and hooks up its callback, or logs the
 * problem and returns null when the template is missing or unfit. The matching remover closes the
 * bubble, destroys its object and empties the caller's reference.
 */
#include "player/character/interaction_marker.h"

#include <string>

#include "diagnostics/logging/debug_plus.h"
#include "engine/object/game_object.h"
#include "player/character/interaction_controller.h"

namespace player::character {

// The owner must not be null: its object is the parent and its path goes into the log. Callers
// have to allow for a null result.
InteractionController* CreateInteractionMarker(engine::Component* owner, const engine::Template* prefab,
                                               engine::Vec3 offset, std::function<void()> onInteract,
                                               std::string_view what) {
    engine::GameObject* object = owner->gameObject();
    auto complain = [&](const char* problem) {
        diagnostics::logging::DebugPlus::Log(std::string(what) + " \"" + object->Path() + "\": " + problem,
                                             diagnostics::logging::LogTypeGame::Gameplay);
    };
    if (!prefab) {
        complain("has no interaction template");
        return nullptr;
    }
    engine::GameObject* marker = engine::Instantiate(prefab, object);
    auto* bubble = marker ? marker->GetComponent<InteractionController>() : nullptr;
    if (!bubble) {
        complain("the interaction template has no InteractionController");
        // The instance already exists at this point and would stay in the scene as a useless
        // child.
        if (marker) engine::GameObject::Destroy(marker);
        return nullptr;
    }
    bubble->Setup(offset);
    bubble->OnInteract.AddListener(std::move(onInteract), owner);
    return bubble;
}

void RemoveInteractionMarker(engine::Ref<InteractionController>& marker) {
    if (auto* bubble = marker.Get()) {
        // Closing first gives back the open slot and the camera focus, and raises OnClose if the
        // bubble was open, before its object is destroyed.
        bubble->Close(true);
        engine::GameObject::Destroy(bubble->gameObject());
    }
    // Emptied even when the bubble was already gone, so a second call does nothing.
    marker = nullptr;
}

}  // namespace player::character
