#include "player/progress/shadow_controller.h"

#include <cmath>

#include "core/hub/game_manager.h"
#include "engine/object/game_object.h"
#include "engine/time/time.h"

namespace player::progress {

SPROUT_REGISTER_COMPONENT(ShadowController, engine::Component)
SPROUT_REGISTER_COMPONENT(ShadowSpawnerController, engine::Component)
SPROUT_REGISTER_COMPONENT(ArrowController, engine::Component)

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

void ShadowSpawnerController::Start() {
    const core::hub::GameManager* game = core::hub::GameManager::Instance();
    const core::hub::MapObject* map = game ? game->GetCurrentMapObject() : nullptr;
    if (!map || !map->Sunset || !shadowPrefab) return;
    const engine::render::SpriteRenderer* source = spriteRenderer.Get();
    const engine::render::Sprite* picture = overrideSprite ? overrideSprite : source ? source->sprite : nullptr;
    engine::GameObject* made = engine::Instantiate(shadowPrefab);
    ShadowController* shadow = made ? made->GetComponent<ShadowController>() : nullptr;
    if (!shadow) return;
    shadow->Setup(gameObject(), offset, active, picture);
    shadow_ = shadow;
}

void ArrowController::Update() {
    const float y = -std::fabs(amp * std::sin(static_cast<float>(engine::Time::time()) * freq));
    transform().SetLocalPosition({0, y, 0});
}

}  // namespace player::progress
