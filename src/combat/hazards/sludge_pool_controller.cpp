/*
 * Grows a pool from nothing, counts down its life, shrinks it and destroys it. Awake sets the
 * timer and calls Open, Update calls Close when the timer runs out, and the shrinking tween ends
 * in Nuke. CarCleared only shortens the timer, so an early end takes the same path.
 */
#include "combat/hazards/sludge_pool_controller.h"

#include <algorithm>

#include "combat/hazards/hazard_hits.h"
#include "core/seams/train_run.h"
#include "engine/object/game_object.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"

namespace combat::hazards {

SPROUT_REGISTER_COMPONENT(SludgePoolController, engine::Component)

void SludgePoolController::Describe(engine::TypeBuilder<SludgePoolController>& t) {
    t.Field("animTime", &SludgePoolController::animTime)
        .Field("appearEase", &SludgePoolController::appearEase)
        .Field("disappearEase", &SludgePoolController::disappearEase)
        .Field("lifeTime", &SludgePoolController::lifeTime)
        .Field("trainDespawnLifeTime", &SludgePoolController::trainDespawnLifeTime)
        .Field("scale", &SludgePoolController::scale)
        .Field("splatAudio", &SludgePoolController::splatAudio)
        .Field("spriteTransforms", &SludgePoolController::spriteTransforms)
        .Method("Open", &SludgePoolController::Open)
        .Method("Close", &SludgePoolController::Close)
        .Method("Nuke", &SludgePoolController::Nuke)
        .Method("CarCleared", &SludgePoolController::CarCleared);
}

void SludgePoolController::Awake() {
    // Open tweens from the current scale, so it has to be zero before the call below.
    transform().SetLocalScale({0, 0, 0});
    // One turn for all its pictures, so each pool looks a little different.
    const float angle = engine::Random::Shared().RangeFloat(0, 360);
    for (const auto& sprite : spriteTransforms)
        if (engine::GameObject* go = sprite.Get()) go->transform().SetLocalEulerAngles({0, 0, angle});
    // The growing time is added on top: with the defaults Close comes after 2.5 + 1 = 3.5 seconds,
    // and shrinking takes one more.
    lifeTimer = lifeTime + animTime;
    Open();
}

void SludgePoolController::Start() {
    if (!splatAudio.IsEmpty(false)) splatAudio.Play();
}

void SludgePoolController::Update() {
    if (lifeTimer <= 0) return;
    lifeTimer -= engine::Time::deltaTime();
    if (lifeTimer <= 0) Close();
}

void SludgePoolController::CarCleared() {
    if (trainTriggeredDespawn || lifeTimer <= 0) return;
    trainTriggeredDespawn = true;
    // The minimum can only shorten a life: with the defaults, 3 seconds left become 1.5, while 1
    // second left stays 1.
    lifeTimer = std::min(lifeTimer, trainDespawnLifeTime + animTime);
}

void SludgePoolController::Open() {
    engine::tween::Tween::Scale(transform(), scale, animTime).SetEase(appearEase);
}

void SludgePoolController::Close() {
    // Close can also be called by its registered name, and a second call must not restart the
    // shrinking.
    if (closing_) return;
    closing_ = true;
    // A growing tween still under way would go on writing the scale against the shrinking one.
    engine::tween::Kill(transform());
    engine::tween::Tween::Scale(transform(), engine::Vec3{0, 0, 0}, animTime)
        .SetEase(disappearEase)
        .OnComplete([this] { Nuke(); });
}

void SludgePoolController::Nuke() { engine::GameObject::Destroy(gameObject()); }

float SludgePoolController::GetLifeRatio() const {
    static bool logged = false;
    // The last step of the countdown can leave the timer below zero, and the clamp turns that into
    // 0.
    return std::clamp(SafeRatio(lifeTimer, lifeTime + animTime, "SludgePoolController lifeTime", logged), 0.0f, 1.0f);
}

}  // namespace combat::hazards
