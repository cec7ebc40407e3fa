/*
 * Shows an item on a world object, swings its sprite on a sine wave and hands the item over once.
 * Start finds the sprite and body, then runs Setup again for an item preset in data. Setup and
 * Pickup share taken_, which marks the object as spent before its destruction is asked for.
 */
#include "player/character/item_controller.h"

#include <cmath>

#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"

namespace player::character {

SPROUT_REGISTER_COMPONENT(ItemController, engine::Component)

void ItemController::FindParts() {
    if (!sprite_) sprite_ = gameObject()->GetComponentInChildren<engine::render::SpriteRenderer>(true);
    if (!body_) body_ = GetComponent<engine::physics::Rigidbody2D>();
}

void ItemController::Start() {
    FindParts();
    if (itemObject) Setup(itemObject);
    if (sparklesPrefab && !taken_) {
        engine::GameObject* sparkles = engine::Instantiate(sparklesPrefab, gameObject());
        if (sparkles)
            if (auto* ps = sparkles->GetComponentInChildren<engine::render::ParticleSystem>(true)) ps->looping = true;
    }
}

void ItemController::Setup(const progress::ItemObject* item) {
    FindParts();
    itemObject = item;
    if (auto* sprite = sprite_.Get()) sprite->sprite = item ? item->Sprite : nullptr;
    // A refused item also sets taken_, so Start adds no sparkles and a touch before the object
    // goes gets null from Pickup.
    if (!item || !item->CanSpawn()) {
        taken_ = true;
        engine::GameObject::Destroy(gameObject());
    }
}

void ItemController::Nudge(engine::Vec2 force) {
    if (auto* rb = body_.Get()) rb->AddForce(force, engine::physics::ForceMode2D::Impulse);
}

const progress::ItemObject* ItemController::Pickup() {
    // Two touches in one step must not hand the item over twice.
    if (taken_) return nullptr;
    taken_ = true;
    engine::GameObject::Destroy(gameObject());
    return itemObject;
}

void ItemController::Update() {
    auto* sprite = sprite_.Get();
    // A sprite on the item's own object is left alone, as writing its local position would drag
    // the whole item to its parent's origin.
    if (!sprite || sprite->gameObject() == gameObject()) return;
    float y = animAmp * std::sin(static_cast<float>(engine::Time::time()) * animFreq);
    sprite->transform().SetLocalPosition({0, y, 0});
}

}  // namespace player::character
