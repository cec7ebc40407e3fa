/*
 * Keeps a shadow object beside its owner and destroys it when the owner goes. Setup must run
 * before the first Update, because Update treats an unset parent as a lost owner and destroys the
 * shadow.
 */
#include "player/progress/shadow_controller.h"

#include "engine/object/game_object.h"

namespace player::progress {

SPROUT_REGISTER_COMPONENT(ShadowController, engine::Component)

void ShadowController::Awake() {
    if (!spriteRenderer) spriteRenderer = GetComponent<engine::render::SpriteRenderer>();
}

void ShadowController::Setup(engine::GameObject* parent, engine::Vec3 offsetValue, bool activeValue,
                             const engine::render::Sprite* sprite) {
    parentTransform = parent;
    offset = offsetValue;
    active = activeValue;
    if (engine::render::SpriteRenderer* renderer = spriteRenderer.Get()) {
        renderer->sprite = sprite;
        renderer->SetEnabled(true);
    }
    if (!parent) return;
    gameObject()->SetParent(parent->parent(), true);
    // Runs even when active is false, so a still shadow gets its one placement here: owner x 5
    // with offset x 2 gives 7.
    transform().SetPosition(parent->transform().Position() + offset);
}

void ShadowController::Update() {
    engine::GameObject* parent = parentTransform.Get();
    if (!parent || parent->IsDestroying()) {
        engine::GameObject::Destroy(gameObject());
        return;
    }
    if (active) transform().SetPosition(parent->transform().Position() + offset);
}

}  // namespace player::progress
