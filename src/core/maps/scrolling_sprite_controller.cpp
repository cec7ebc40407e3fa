/*
 * Adds speed times the frame time to one offset and writes it to both axes of the sprite's
 * material.
 */
#include "core/maps/scrolling_sprite_controller.h"

#include <cmath>

#include "engine/render/sprite_renderer.h"
#include "engine/time/random.h"
#include "engine/time/time.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(ScrollingSpriteController, engine::Component)

void ScrollingSpriteController::Start() {
    scroll_ = engine::Random::Engine().Value();
    sprite_ = GetComponent<engine::render::SpriteRenderer>();
}

void ScrollingSpriteController::Update() {
    // Whole steps are dropped to keep the offset small: 0.9 plus 0.2 becomes 0.1.
    scroll_ = std::fmod(scroll_ + speed * engine::Time::deltaTime(), 1.0f);
    if (auto* sr = sprite_.Get()) sr->materialOffset = {scroll_, scroll_};
}

}  // namespace core::maps
