/*
 * Plays a trinket's picture and sound once: Setup starts a fade and a rise of equal length, and
 * the end of the rise destroys the object.
 */
#include "player/character/trinket_effect_controller.h"

#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"
#include "player/progress/trinket_object.h"

namespace player::character {

SPROUT_REGISTER_COMPONENT(TrinketEffectController, engine::Component)

namespace tw = engine::tween;

void TrinketEffectController::Awake() {
    sprite_ = gameObject()->GetComponentInChildren<engine::render::SpriteRenderer>(true);
}

void TrinketEffectController::Setup(const player::progress::TrinketObject* trinket) {
    auto* sprite = sprite_.Get();
    // The object is normally destroyed when the rise ends. With no sprite no tween starts, so it
    // must go at once or it would stay.
    if (!sprite) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    sprite->sprite = trinket ? trinket->Sprite : nullptr;
    tw::Tween::To(
        sprite, [sprite] { return sprite->color.a; }, [sprite](float a) { sprite->color.a = a; }, 0.0f, animTime)
        .SetEase(ease);
    engine::GameObject* self = gameObject();
    tw::Tween::LocalMoveY(sprite->transform(), offsetY, animTime)
        .SetEase(ease)
        .OnComplete([self] { engine::GameObject::Destroy(self); });
    if (trinket) trinket->ProcAudio.Play();
}

}  // namespace player::character
