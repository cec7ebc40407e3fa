#pragma once
// The interaction bubble that NPCs, props and boards put beside themselves:
// made from a template as a child of the owner, placed at an offset, its
// presses forwarded to the owner for as long as the owner lives.
#include <functional>
#include <string_view>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"

namespace player::character {

class InteractionController;

// Creates the bubble as a child of `owner`'s object at `offset` and calls
// `onInteract` on its presses; null (logged, naming `what`) when the
// template is missing or holds no bubble.
InteractionController* CreateInteractionMarker(engine::Component* owner, const engine::Template* prefab,
                                               engine::Vec3 offset, std::function<void()> onInteract,
                                               std::string_view what);
// Closes and removes the bubble (if any) and forgets it.
void RemoveInteractionMarker(engine::Ref<InteractionController>& marker);

}  // namespace player::character
