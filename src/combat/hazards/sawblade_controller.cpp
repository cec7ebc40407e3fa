/*
 * Keeps a saw blade at a fixed offset from the player and turns both the object and its blade by
 * game time. SetFollowTarget must supply the player first: until then Update returns early and
 * neither moves the blade nor counts its cooldown. Cooldown switches the collider off and tints
 * the blade, and Update undoes both once the timer has run out.
 */
#include "combat/hazards/sawblade_controller.h"

#include <cmath>

#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/random.h"
#include "engine/time/time.h"

namespace combat::hazards {

SPROUT_REGISTER_COMPONENT(SawbladeController, engine::Component)

void SawbladeController::Describe(engine::TypeBuilder<SawbladeController>& t) {
    t.Field("offset", &SawbladeController::offset)
        .Field("speed", &SawbladeController::speed)
        .Field("bladeSpeedMultipler", &SawbladeController::bladeSpeedMultipler)
        .Field("cooldownTime", &SawbladeController::cooldownTime)
        .Field("cooldownTint", &SawbladeController::cooldownTint)
        .Field("bladeTransform", &SawbladeController::bladeTransform)
        .Field("col2D", &SawbladeController::col2D)
        .Field("bladeSpriteRenderer", &SawbladeController::bladeSpriteRenderer)
        .Method("Cooldown", &SawbladeController::Cooldown);
}

void SawbladeController::Awake() {
    // RangeInt leaves out its upper end, so this draws 0 or 1 and about half the blades turn the
    // other way. The blade's own spin is a multiple of speed and flips with it.
    if (engine::Random::Shared().RangeInt(0, 2) == 1) speed = -speed;
}

void SawbladeController::Update() {
    engine::GameObject* player = playerTransform.Get();
    if (!player) return;
    transform().SetPosition(player->transform().Position() + offset);
    // Angles from game time, kept within a turn so that float precision holds up in long runs.
    const double t = engine::Time::time();
    // At speed 128 and 10 seconds, 1280 degrees become 200. fmod keeps the sign, so a negative
    // speed gives angles from 0 down to -360.
    transform().SetEulerAngles({0, 0, static_cast<float>(std::fmod(t * speed, 360.0))});
    if (engine::GameObject* blade = bladeTransform.Get())
        blade->transform().SetLocalEulerAngles({0, 0, static_cast<float>(std::fmod(t * speed * bladeSpeedMultipler, 360.0))});
    if (cooldownTimer > 0) {
        cooldownTimer -= engine::Time::deltaTime();
    } else {
        // Reached on the frame after the timer runs out, and on each later frame until the next
        // Cooldown.
        if (auto* c = col2D.Get()) c->SetEnabled(true);
        if (auto* s = bladeSpriteRenderer.Get()) s->color = engine::Color::White();
    }
}

void SawbladeController::Cooldown() {
    cooldownTimer = cooldownTime;
    if (auto* c = col2D.Get()) c->SetEnabled(false);
    if (auto* s = bladeSpriteRenderer.Get()) s->color = cooldownTint;
}

}  // namespace combat::hazards
