#pragma once
// HatController: shows a hat on a non-player character (NPCs wear hats,
// including ones the player gives them).
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "player/progress/hat_item_object.h"

namespace engine::render {
class SpriteRenderer;
}

namespace player::character {

class HatController : public engine::Component {
    SPROUT_COMPONENT(HatController)
public:
    const progress::HatItemObject* defaultHat = nullptr;
    const progress::HatItemObject* hatItemObject = nullptr;  // the hat shown

    void Awake() override;
    // Shows the hat's Sprite, or nothing for none.
    void SetHat(const progress::HatItemObject* hat);
    const progress::HatItemObject* GetHat() const { return hatItemObject; }

    static void Describe(engine::TypeBuilder<HatController>& t) { t.Field("defaultHat", &HatController::defaultHat); }

private:
    engine::Ref<engine::render::SpriteRenderer> sprite_;
};

}  // namespace player::character
