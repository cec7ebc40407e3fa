/*
 * Runs a flame through a heating phase and a lit phase, both timed in Update. Setup chooses the
 * starting phase and the owner, and relies on Awake having found the animator and sprite
 * controller. Once lit, the flame hurts its owner on a cooldown and spreads by circle cast until
 * fizzleOutTime runs out or it meets water. Both endings set out_, which stops later updates and
 * the rest of a spread.
 */
#include "player/crops/flame_crop_controller.h"

#include "combat/life/flammable_controller.h"
#include "core/hub/game_manager.h"
#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "player/progress/dynamic_sprite_controller.h"

namespace player::crops {

SPROUT_REGISTER_COMPONENT(FlameCropController, engine::Component)

using combat::life::FlammableController;
namespace tw = engine::tween;

void FlameCropController::Awake() {
    animator_ = gameObject()->GetComponentInChildren<engine::anim::Animator>(true);
    dynamicSpriteController_ = gameObject()->GetComponentInChildren<progress::DynamicSpriteController>(true);
    if (auto* a = animator_.Get()) litId_ = a->FindParameter("Lit");
    hits_.reserve(16);
}

void FlameCropController::SetLit(bool lit) {
    lit_ = lit;
    if (auto* a = animator_.Get(); a && litId_ >= 0) a->SetBool(litId_, lit);
}

void FlameCropController::Squash() {
    if (auto* s = dynamicSpriteController_.Get()) s->Squash(squashAmount);
}

void FlameCropController::Setup(bool instant, engine::Vec3 localOffset, FlammableController* owner) {
    // The first call wins. A maker must therefore call this before Start, which otherwise sets the
    // flame up as lit and without an owner.
    if (wasSetup) return;
    wasSetup = true;
    SetLit(instant);
    flammableController = owner;
    hadOwner_ = owner != nullptr;
    offset = {localOffset.x, localOffset.y, 0};
    if (owner)
        if (auto* s = dynamicSpriteController_.Get())
            if (auto* sprite = s->GetSpriteRenderer()) sprite->sortingOrder = kOwnedSortingOrder;
}

void FlameCropController::Start() {
    Setup(true, {}, nullptr);
    // Starting from a full cooldown means the owner is first hit one cooldown after lighting, not
    // at the moment of lighting.
    cooldownTimer = cooldown;
    engine::render::SpriteRenderer* sprite = nullptr;
    if (auto* s = dynamicSpriteController_.Get()) sprite = s->GetSpriteRenderer();
    if (!sprite) sprite = gameObject()->GetComponentInChildren<engine::render::SpriteRenderer>(true);
    if (sprite) {
        sprite->color = startingColor;
        // The duration is handed over here, before Update begins to count heatUpTime down. A flame
        // lit at once still fades from startingColor over this time.
        if (heatUpTime > 0)
            tw::Tween::To(sprite, &engine::render::SpriteRenderer::color, engine::Color::White(), heatUpTime)
                .SetEase(appearEase)
                .SetLink(this);
        else
            sprite->color = engine::Color::White();
    }
}

void FlameCropController::Update() {
    if (out_) return;
    const float dt = engine::Time::deltaTime();
    FlammableController* owner = flammableController.Get();
    // Only an owned flame is pinned to its offset; a free one keeps the place it was given.
    if (owner) transform().SetLocalPosition(offset);
    if (auto* game = core::hub::GameManager::Instance()) game->SetLatestFlameCropController(this);
    if (lit_) {
        if (owner) {
            cooldownTimer -= dt;
            if (cooldownTimer <= 0) {
                if (owner->DealDamage(damage, hitstun)) Squash();
                // The wait restarts even when DealDamage returns false. With the defaults, a
                // cooldown of 0.75 and a fizzleOutTime of 1, the owner is tried once, since the
                // second attempt would fall at about 1.5 s.
                cooldownTimer = cooldown;
            }
        }
        fizzleOutTime -= dt;
        if (fizzleOutTime <= 0) {
            out_ = true;
            engine::GameObject::Destroy(gameObject());
            // Leaving here keeps a flame that has just burnt out from spreading once more.
            return;
        }
    } else {
        heatUpTime -= dt;
        if (heatUpTime <= 0) {
            SetLit(true);
            Squash();
        }
    }
    // Tested again instead of joining the branch above, so a flame that lights in this frame also
    // spreads in it.
    if (lit_) Spread();
}

void FlameCropController::Spread() {
    const engine::Vec2 at = transform().Position().xy();
    const int count = engine::physics::Physics2D::CircleCast(at, radius, {0, 0}, contactFilter, hits_, 100);
    // out_ is checked on each pass because ProcessCollider may put the flame out; colliders after
    // the water are then left alone.
    for (int i = 0; i < count && !out_; ++i)
        if (engine::physics::Collider* c = hits_[static_cast<size_t>(i)].collider) ProcessCollider(*c);
}

void FlameCropController::ProcessCollider(engine::physics::Collider& collider) {
    engine::GameObject* object = collider.gameObject();
    auto* flammable = object->GetComponent<FlammableController>();
    if (!flammable)
        if (auto* rb = collider.attachedRigidbody()) flammable = rb->GetComponent<FlammableController>();
    // Fire is passed on before the water test, so an object that is both flammable and tagged
    // "Water" is lit and still puts this flame out.
    if (flammable) flammable->SetOnFire();
    if (object->CompareTag("Water")) {
        out_ = true;
        engine::GameObject::Destroy(gameObject());
    }
}

void FlameCropController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(lit_);
    hasher.AddFloat(heatUpTime);
    hasher.AddFloat(fizzleOutTime);
    hasher.AddFloat(cooldownTimer);
}

}  // namespace player::crops
