/*
 * Two scalings run side by side: Setup tweens this object's own scale up from nothing, while
 * Update rewrites the scale of the displayTransform object from the game clock.
 */
#include "combat/hazards/nuclear_bullet_controller.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"

namespace combat::hazards {

SPROUT_REGISTER_COMPONENT(NuclearBulletController, engine::Component)

void NuclearBulletController::Setup(float scale) {
    transform().SetLocalScale({0, 0, 0});
    engine::tween::Tween::Scale(transform(), engine::Vec3{scale, scale, 1}, appearTime).SetEase(appearEase);
}

void NuclearBulletController::Update() {
    engine::GameObject* display = displayTransform.Get();
    if (!display) return;
    const double phase = std::fmod(engine::Time::time() * freq, 6.283185307179586);
    const float s = static_cast<float>(std::sin(phase)), c = static_cast<float>(std::cos(phase));
    // With an amp of 0.25 each axis swings between 0.5 and 1. Sine on x and cosine on y keep them
    // a quarter turn apart.
    display->transform().SetLocalScale({1 - amp + amp * s, 1 - amp + amp * c, 1});
}

}  // namespace combat::hazards
