/*
 * Turns contact with water into a grown crop. Start's pop-up ends in TurnOnGrowing, and until then
 * AttemptToWater refuses; after it, the first unblocked touch of water sets growing and Update
 * counts growTime down to Produce. The flags canGrowYet, growing and grown go from false to true
 * here and not back, so Produce runs once per bud. Setup must have supplied cropObject before
 * growth ends, or no crop is made.
 */
#include "player/crops/bud_controller.h"

#include "core/hub/game_manager.h"
#include "core/maps/sparkles_controller.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"

namespace player::crops {

SPROUT_REGISTER_COMPONENT(BudController, engine::Component)

namespace tw = engine::tween;
using engine::render::ParticleSystem;

void BudController::Setup(const progress::CropObject* object) {
    cropObject = object;
    if (!cropObject) return;
    if (auto* sprite = spriteRenderer.Get()) sprite->sprite = cropObject->BudSprite;
    if (cropObject->BudHasSparkles && sparklesPrefab) {
        engine::GameObject* sparkles = engine::Instantiate(sparklesPrefab, gameObject());
        if (auto* s = sparkles ? sparkles->GetComponent<core::maps::SparklesController>() : nullptr) {
            sparklesController = s;
            s->Setup(gameObject(), true);
        }
    }
}

// A crop already marked for destruction counts as gone, so the bud need not wait for its removal
// to finish.
engine::GameObject* BudController::GetCrop() const {
    engine::GameObject* c = crop.Get();
    return c && !c->IsDestroying() ? c : nullptr;
}

void BudController::Start() {
    auto* sprite = spriteRenderer.Get();
    // Without a sprite or a positive popupTime there is no tween to complete, and canGrowYet would
    // stay false, so growing is allowed directly.
    if (!sprite || popupTime <= 0) {
        TurnOnGrowing();
        return;
    }
    tw::Tween::Scale(sprite->transform(), 0.0f, popupTime).From().SetEase(popupEase).SetLink(this).OnComplete(
        [this] { TurnOnGrowing(); });
}

bool BudController::IsWater(engine::physics::Collider& other) {
    if (other.gameObject()->CompareTag("Water")) return true;
    // The tag may sit on the rigidbody's object while the collider belongs to another, so both are
    // tried.
    engine::physics::Rigidbody2D* rb = other.attachedRigidbody();
    return rb && rb->gameObject()->CompareTag("Water");
}

void BudController::OnTriggerEnter2D(engine::physics::Collider& other) {
    if (IsWater(other)) AttemptToWater();
}

// Repeats the attempt while water stays, so water that came during the pop-up or while the circle
// was blocked still works later.
void BudController::OnTriggerStay2D(engine::physics::Collider& other) {
    if (IsWater(other)) AttemptToWater();
}

void BudController::AttemptToWater() {
    if (!canGrowYet || growing) return;
    // With zero direction and distance the cast is an overlap test at the bud's own position.
    const engine::Vec2 at = transform().Position().xy();
    // Something standing on the bud keeps it from growing.
    if (engine::physics::Physics2D::CircleCast(at, radius, {0, 0}, 0, layerToPreventGrowth, -1, 1)) return;
    growing = true;
    if (auto* dust = dustParticleSystem.Get()) dust->Play();
    if (auto* leaves = leafParticleSystem.Get()) leaves->Play();
}

void BudController::Produce() {
    // Set before the early returns below, so a bud without a crop still reaches the clean-up in
    // Update.
    grown = true;
    if (auto* sprite = spriteRenderer.Get()) sprite->SetEnabled(false);
    if (auto* sparkles = sparklesController.Get()) sparkles->Stop();
    if (!grownAudio.IsEmpty(false)) grownAudio.Play();
    if (!cropObject || !cropObject->CropPrefab) return;
    engine::GameObject* parent = gameObject()->parent();
    engine::GameObject* made = engine::Instantiate(cropObject->CropPrefab, parent);
    if (!made) return;
    // SpawnOffset is measured from the shared parent, not from the bud.
    made->transform().SetLocalPosition(cropObject->SpawnOffset);
    crop = made;
    if (cropObject->SpawnSparkles && sparklesPrefab) {
        engine::GameObject* sparkles = engine::Instantiate(sparklesPrefab, parent);
        if (auto* s = sparkles ? sparkles->GetComponent<core::maps::SparklesController>() : nullptr)
            s->Setup(made, false);
    }
}

void BudController::Update() {
    if (cropObject && cropObject->SecondaryFocus)
        if (auto* game = core::hub::GameManager::Instance(); game && !game->CameraGetSecondaryFocus())
            game->CameraSetSecondaryFocus(gameObject());
    if (growing && !grown) {
        // With growTime 1 and frames of 0.25 s, Produce runs on the fourth frame; clean-up starts
        // on the next one because of the return.
        growTime -= engine::Time::deltaTime();
        if (growTime <= 0) Produce();
        return;
    }
    if (!grown) return;
    ParticleSystem* dust = dustParticleSystem.Get();
    ParticleSystem* leaves = leafParticleSystem.Get();
    if (dust) dust->Stop();
    if (leaves) leaves->Stop();
    // Stopped systems may still have particles in the air, which keep the bud; a missing system
    // counts as finished.
    const bool alive = (dust && dust->IsAlive()) || (leaves && leaves->IsAlive());
    if (!alive && !GetCrop()) engine::GameObject::Destroy(gameObject());
}

void BudController::HashState(engine::StateHasher& hasher) const {
    hasher.AddFloat(growTime);
    hasher.AddBool(growing);
    hasher.AddBool(grown);
    hasher.AddBool(canGrowYet);
}

}  // namespace player::crops
