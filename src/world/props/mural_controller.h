/*
 * Declares a one-item prop that keeps no save flag of its own. Whether it is spent is asked of the
 * item through CanSpawn, both when the marker is made and when it is pressed.
 */
#pragma once
// MuralController: a painting on a wall that grants its item once.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"
#include "player/progress/item_object.h"

namespace player::character {
class InteractionController;
}

namespace world::props {

class MuralController : public engine::Component {
    SPROUT_COMPONENT(MuralController)
public:
    engine::Vec3 interactionOffset{};
    // When null, Start makes no marker and the mural is mere decoration.
    const player::progress::ItemObject* itemObject = nullptr;
    const engine::Template* interactionPrefab = nullptr;
    // Stays null if the item could not spawn at Start.
    engine::Ref<player::character::InteractionController> interactionController;

    void Start() override;
    void Interact();

    static void Describe(engine::TypeBuilder<MuralController>& t) {
        t.Field("interactionOffset", &MuralController::interactionOffset)
            .Field("itemObject", &MuralController::itemObject)
            .Field("interactionPrefab", &MuralController::interactionPrefab)
            .Method("Interact", &MuralController::Interact);
    }
};

}  // namespace world::props
