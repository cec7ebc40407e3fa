/*
 * Spins a fork in over appearTime while its picture goes from startColor to white, then launches
 * its projectile once. Start sets up the tweens, Update copies the tweened rotation onto the
 * picture and keeps the projectile aimed, and Fire is called when the colour tween completes or,
 * without a picture, by a timer of the same length. The fired flag ends the aiming and makes later
 * calls of Fire do nothing.
 */
#include "combat/hazards/radioactive_fork_controller.h"

#include "combat/hazards/hazard_hits.h"
#include "combat/hazards/projectile_controller.h"
#include "combat/life/life_base.h"
#include "combat/life/radioactive_aura_controller.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/tween.h"

namespace combat::hazards {

SPROUT_REGISTER_COMPONENT(RadioactiveForkController, engine::Component)

void RadioactiveForkController::Describe(engine::TypeBuilder<RadioactiveForkController>& t) {
    t.Field("appearEase", &RadioactiveForkController::appearEase)
        .Field("appearTime", &RadioactiveForkController::appearTime)
        .Field("startColor", &RadioactiveForkController::startColor)
        .Field("spinAudio", &RadioactiveForkController::spinAudio)
        .Field("fireAudio", &RadioactiveForkController::fireAudio)
        .Field("projectileController", &RadioactiveForkController::projectileController)
        .Field("displaySpriteRenderer", &RadioactiveForkController::displaySpriteRenderer)
        .Field("radioactiveAuraController", &RadioactiveForkController::radioactiveAuraController)
        .Method("Fire", &RadioactiveForkController::Fire);
}

void RadioactiveForkController::Start() {
    using engine::tween::Tween;
    // A projectile set beforehand wins over one on the same object; with neither, the fork still
    // spins and counts as fired but launches nothing.
    if (!projectileController) projectileController = GetComponent<ProjectileController>();
    if (auto* aura = radioactiveAuraController.Get()) {
        aura->Close(true);
        aura->Open(false);
    }
    if (auto* sprite = displaySpriteRenderer.Get()) {
        sprite->color = startColor;
        Tween::To(
            sprite, [sprite] { return sprite->color; }, [sprite](engine::Color c) { sprite->color = c; },
            engine::Color::White(), appearTime)
            .SetEase(appearEase)
            .OnComplete([this] { Fire(); });
    } else {
        Invoke([this] { Fire(); }, appearTime, "Fire");
    }
    // 1080 degrees make three full turns. The tween changes only the field, which Update then
    // writes to the picture.
    Tween::To(this, &RadioactiveForkController::rotation, 1080.0f, appearTime).SetEase(appearEase);
    if (!spinAudio.IsEmpty(false)) spinAudio.Play();
}

void RadioactiveForkController::Update() {
    if (auto* sprite = displaySpriteRenderer.Get()) {
        engine::Vec3 euler = sprite->transform().LocalEulerAngles();
        euler.z = rotation;
        sprite->transform().SetLocalEulerAngles(euler);
    }
    // The picture is turned before this check, so a rotation still running at release is shown to
    // its end, while the aim stays as it was.
    if (fired) return;
    if (auto* projectile = projectileController.Get())
        if (life::LifeBase* player = ConnectedPlayer()) projectile->AimAtPlayer(player->gameObject());
}

void RadioactiveForkController::Fire() {
    if (fired) return;
    fired = true;
    if (auto* projectile = projectileController.Get()) projectile->Fire();
    if (!fireAudio.IsEmpty(false)) fireAudio.Play();
}

}  // namespace combat::hazards
