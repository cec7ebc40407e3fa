/*
 * Turns the press and release that TouchControl reports into a value of 1 or 0 on one action, and
 * shrinks the element in between.
 */
#include "engine/touch/on_screen_button.h"

#include "engine/object/game_object.h"

namespace engine::touch {

SPROUT_REGISTER_COMPONENT(OnScreenButton, engine::touch::TouchControl)

void OnScreenButton::OnPress(Vec2) {
    Transform& t = transform();
    // Read anew at each press, so release restores the scale found then.
    restScale_ = t.LocalScale();
    t.SetLocalScale({restScale_.x * pressedScale, restScale_.y * pressedScale, restScale_.z});
    target_.Write(action, gameObject(), 1.0f, PointerKind());
}

void OnScreenButton::OnRelease() {
    transform().SetLocalScale(restScale_);
    target_.Write(action, gameObject(), 0.0f, PointerKind());
}

}  // namespace engine::touch
