#pragma once
// CanvasGroup: alpha and input for a whole subtree. Alphas multiply down the
// tree; a subtree takes pointer hits only while every group above it blocks
// them, and its selectables are interactable only while every group above
// them is. `ignoreParentGroups` starts a fresh chain here.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace engine::ui {

class CanvasGroup : public Component {
    SPROUT_COMPONENT(CanvasGroup)
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    float GetAlpha() const { return alpha; }
    void SetAlpha(float a) { alpha = a; }
    void SetInteractable(bool on) { interactable = on; }
    void SetBlocksRaycasts(bool on) { blocksRaycasts = on; }

    static void Describe(TypeBuilder<CanvasGroup>& t) {
        t.Field("alpha", &CanvasGroup::alpha)
            .Field("interactable", &CanvasGroup::interactable)
            .Field("blocksRaycasts", &CanvasGroup::blocksRaycasts)
            .Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups)
            .Method("SetAlpha", &CanvasGroup::SetAlpha)
            .Method("SetInteractable", &CanvasGroup::SetInteractable);
    }
};

// Whether the groups above `go` (and on it) let its selectables be used.
bool GroupsAllowInteraction(const GameObject* go);

}  // namespace engine::ui
