#pragma once
// NPCItemController: an item an NPC holds or shows (a shopkeeper's wares, a
// baker's pie). A one-of-a-kind item that the player already has is no
// longer shown.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/object.h"
#include "player/progress/active_item_object.h"
#include "player/progress/item_object.h"

namespace engine::render {
class SpriteRenderer;
}

namespace world::npcs {

class NPCItemController : public engine::Component {
    SPROUT_COMPONENT(NPCItemController)
public:
    const player::progress::ActiveItemObject* activeItemObject = nullptr;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;  // found on this object when first needed

    void Awake() override { SetActiveItemObject(activeItemObject); }
    void Update() override;
    // Shows the item's sprite, or nothing for none.
    void SetActiveItemObject(const player::progress::ActiveItemObject* item);
    const player::progress::ActiveItemObject* GetActiveItemObject() const { return activeItemObject; }

    static void Describe(engine::TypeBuilder<NPCItemController>& t) {
        t.Field("activeItemObject", &NPCItemController::activeItemObject);
    }
};

}  // namespace world::npcs
