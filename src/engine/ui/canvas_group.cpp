/*
 * Walks from an object up to the root until an enabled group settles whether it may be used.
 */
#include "engine/ui/canvas_group.h"

#include "engine/object/game_object.h"
#include "engine/ui/rect_transform.h"

namespace engine::ui {

SPROUT_REGISTER_COMPONENT(CanvasGroup, engine::Component)

bool GroupsAllowInteraction(const GameObject* go) {
    for (const GameObject* g = go; g; g = g->parent()) {
        RectTransform* r = RectOf(g);
        CanvasGroup* group = r ? r->Parts().group : g->GetComponent<CanvasGroup>();
        if (!group || group->IsDestroying() || !group->enabled()) continue;
        // Tested before ignoreParentGroups, so a non-interactable group blocks even when it
        // ignores its parents.
        if (!group->interactable) return false;
        if (group->ignoreParentGroups) return true;
    }
    return true;
}

}  // namespace engine::ui
