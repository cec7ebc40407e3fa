/*
 * Runs a beam through charge, expansion, hold and fold, driven by tweens and one timer. Start
 * shrinks everything to nothing and grows the ball; the end of that tween calls Expand, while a
 * timer set at the same moment calls Disappear, whose own tween ends in Die. Update watches the
 * scales these tweens produce to choose the camera shake and to switch the hurt zones' colliders
 * on. Setup has to come before Start, which reads the target scale and charge time it stores.
 */
#include "combat/hazards/laser_controller.h"

#include <algorithm>

#include "combat/hazards/hazard_hits.h"
#include "combat/hazards/hurt_zone_controller.h"
#include "combat/life/life_base.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "player/progress/dynamic_sprite_controller.h"

namespace combat::hazards {

SPROUT_REGISTER_COMPONENT(LaserController, engine::Component)

void LaserController::Describe(engine::TypeBuilder<LaserController>& t) {
    t.Field("growTime", &LaserController::growTime)
        .Field("growEase", &LaserController::growEase)
        .Field("expandTime", &LaserController::expandTime)
        .Field("expandEase", &LaserController::expandEase)
        .Field("disappearTime", &LaserController::disappearTime)
        .Field("disappearEase", &LaserController::disappearEase)
        .Field("expandScale", &LaserController::expandScale)
        .Field("laserTime", &LaserController::laserTime)
        .Field("chargeShake", &LaserController::chargeShake)
        .Field("laserShake", &LaserController::laserShake)
        .Field("chargeAudio", &LaserController::chargeAudio)
        .Field("fireAudio", &LaserController::fireAudio)
        .Field("beamTransform", &LaserController::beamTransform)
        .Field("hurtZoneControllers", &LaserController::hurtZoneControllers)
        .Field("laserParticleSystem", &LaserController::laserParticleSystem)
        .Field("beamParticleSystem", &LaserController::beamParticleSystem)
        .Field("ballSpriteRenderer", &LaserController::ballSpriteRenderer)
        .Field("beamSpriteRenderer", &LaserController::beamSpriteRenderer)
        .Field("targetScale", &LaserController::targetScale)
        .Method("Expand", &LaserController::Expand)
        .Method("Disappear", &LaserController::Disappear)
        .Method("Die", &LaserController::Die);
}

void LaserController::Setup(engine::Vec3 newTargetScale, float chargeTime, int damage, float knockback,
                            player::progress::DynamicSpriteController* owner) {
    targetScale = newTargetScale;
    dynamicSpriteController = owner;
    // The ball and beam flash and tint with their owner.
    if (owner) {
        if (auto* s = ballSpriteRenderer.Get()) owner->AddExtraSpriteRenderer(s);
        if (auto* s = beamSpriteRenderer.Get()) owner->AddExtraSpriteRenderer(s);
    }
    growTime = chargeTime;
    // Damage and knockback live in the zones, not here, so the zone list must be filled before
    // this call.
    for (const auto& zone : hurtZoneControllers)
        if (HurtZoneController* z = zone.Get()) z->Setup(damage, knockback);
}

void LaserController::SetHitAreas(bool on) {
    // hitAreasOn_ begins as true, so the first call with false from Start gets past this test and
    // really switches the colliders off.
    if (hitAreasOn_ == on) return;
    hitAreasOn_ = on;
    for (const auto& zone : hurtZoneControllers)
        if (HurtZoneController* z = zone.Get())
            if (auto* c = z->GetComponent<engine::physics::Collider>()) c->SetEnabled(on);
}

void LaserController::Start() {
    using engine::tween::Tween;
    SetHitAreas(false);
    transform().SetLocalScale({0, 0, 1});
    // Only the beam's length starts at 0. Update compares against exactly this scale to tell that
    // the charge is still running, so the two must change together.
    if (engine::GameObject* beam = beamTransform.Get()) beam->transform().SetLocalScale({0, 1, 1});
    Tween::Scale(transform(), targetScale, growTime).SetEase(growEase).OnComplete([this] { Expand(); });
    // Counted from Start, not from Expand: with the default times of 1 each, the fold begins 3
    // seconds in, after charge, expansion and hold.
    Invoke([this] { Disappear(); }, growTime + expandTime + laserTime, "Disappear");
    chargeAudio.PlayInstance();
}

void LaserController::Expand() {
    // Expand is also registered by name in Describe, so a second call must not restart the beam
    // tween and the firing sound.
    if (expanded_) return;
    expanded_ = true;
    if (engine::GameObject* beam = beamTransform.Get())
        engine::tween::Tween::Scale(beam->transform(), engine::Vec3{expandScale, 1, 1}, expandTime).SetEase(expandEase);
    if (auto* p = laserParticleSystem.Get()) p->Stop();
    if (auto* p = beamParticleSystem.Get()) p->Play();
    chargeAudio.StopInstance();
    fireAudio.PlayInstance();
}

void LaserController::Update() {
    age_ += engine::Time::deltaTime();
    const engine::GameObject* beam = beamTransform.Get();
    // The exact comparison works because the scale stays as Start set it until Expand's tween
    // moves it. Without a beam object this is false and laserShake applies from the first frame.
    const bool charging = beam && beam->transform().LocalScale() == engine::Vec3{0, 1, 1};
    ShakeCamera(charging ? chargeShake : laserShake);
    // Both the beam's length and the ball's height must exceed 0.05, since either one near 0 would
    // flatten the hit shapes. With a linear ease to 64 in 1 second, the beam passes that length in
    // under a millisecond.
    if (!hitAreasOn_ && beam && beam->transform().LocalScale().x > 0.05f && transform().LocalScale().y > 0.05f)
        SetHitAreas(true);
    // Repeated each frame while the player is dead, so a firing sound that Expand starts after the
    // death is cut off too.
    if (life::LifeBase* player = ConnectedPlayer(); player && player->GetDead()) {
        chargeAudio.StopInstance();
        fireAudio.StopInstance();
    }
}

void LaserController::Disappear() {
    // Only y shrinks to 0; x and z keep their target values, so the laser closes by getting
    // thinner.
    engine::tween::Tween::Scale(transform(), engine::Vec3{targetScale.x, 0, targetScale.z}, disappearTime)
        .SetEase(disappearEase)
        .OnComplete([this] { Die(); });
    fireAudio.StopInstance();
}

void LaserController::Die() {
    // The fold's tween and a call by name can both end up here; the owner's list and the object
    // are dealt with once.
    if (dying_) return;
    dying_ = true;
    // The renderers leave the owner's list before the object is destroyed, undoing what Setup
    // added.
    if (auto* owner = dynamicSpriteController.Get()) {
        if (auto* s = ballSpriteRenderer.Get()) owner->RemoveExtraSpriteRenderer(s);
        if (auto* s = beamSpriteRenderer.Get()) owner->RemoveExtraSpriteRenderer(s);
    }
    engine::GameObject::Destroy(gameObject());
}

void LaserController::OnDestroy() {
    // Covers a laser destroyed before Expand or Disappear could stop its sounds.
    chargeAudio.StopInstance();
    fireAudio.StopInstance();
}

float LaserController::GetChargeRatio() const {
    static bool logged = false;
    // age_ keeps growing after the charge, so the clamp holds the ratio at 1: with a growTime of
    // 2, an age_ of 0.5 gives 0.25 and an age_ of 3 gives 1.
    return std::clamp(SafeRatio(age_, growTime, "LaserController growTime", logged), 0.0f, 1.0f);
}

}  // namespace combat::hazards
