#pragma once
// ItemController: an item lying in the world (tagged "Item"), bobbing and
// sparkling; the player takes it by walking into it.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"
#include "player/progress/item_object.h"

namespace engine {
namespace physics {
class Rigidbody2D;
}
namespace render {
class SpriteRenderer;
}
}  // namespace engine

namespace player::character {

class ItemController : public engine::Component {
    SPROUT_COMPONENT(ItemController)
public:
    const progress::ItemObject* itemObject = nullptr;  // may be preset in data
    float animFreq = 4;
    float animAmp = 0.0625f;
    const engine::Template* sparklesPrefab = nullptr;

    void Start() override;
    void Update() override;

    // Shows the item; an item that may not spawn (a unique one already owned) removes the object.
    void Setup(const progress::ItemObject* item);
    void Nudge(engine::Vec2 force);
    const progress::ItemObject* GetItemObject() const { return itemObject; }
    // Removes the object and hands over its item.
    const progress::ItemObject* Pickup();

    static void Describe(engine::TypeBuilder<ItemController>& t) {
        t.Field("itemObject", &ItemController::itemObject)
            .Field("animFreq", &ItemController::animFreq)
            .Field("animAmp", &ItemController::animAmp)
            .Field("sparklesPrefab", &ItemController::sparklesPrefab);
    }

private:
    void FindParts();
    engine::Ref<engine::render::SpriteRenderer> sprite_;
    engine::Ref<engine::physics::Rigidbody2D> body_;
    bool taken_ = false;
};

}  // namespace player::character
