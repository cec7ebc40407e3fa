/*
 * Looks up a sprite renderer among its children on waking and puts the chosen hat's sprite on it.
 */
#include "player/character/hat_controller.h"

#include "engine/render/sprite_renderer.h"

namespace player::character {

SPROUT_REGISTER_COMPONENT(HatController, engine::Component)

void HatController::Awake() {
    sprite_ = gameObject()->GetComponentInChildren<engine::render::SpriteRenderer>(true);
    if (defaultHat) SetHat(defaultHat);
}

void HatController::SetHat(const progress::HatItemObject* hat) {
    hatItemObject = hat;
    // Without a renderer only hatItemObject changes, so GetHat still reports the hat.
    if (auto* s = sprite_.Get()) s->sprite = hat ? hat->Sprite : nullptr;
}

}  // namespace player::character
