/*
 * Runs a bird in two modes, split by the flying flag. On the ground, Update gives the body a
 * random push whenever walkTimer runs out and makes the picture hop by moving its local y, while
 * the body itself stays on the flat. OnTriggerEnter2D leads to FlyAway, which sets flying for
 * good; from then on Update holds a steady velocity and removes the bird once it is out of view.
 */
#include "combat/critters/bird_controller.h"

#include <cmath>

#include "combat/critters/critter_motion.h"
#include "combat/critters/critter_view.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/random.h"
#include "engine/time/time.h"

namespace combat::critters {

SPROUT_REGISTER_COMPONENT(BirdController, engine::Component)

void BirdController::Describe(engine::TypeBuilder<BirdController>& t) {
    t.Field("flySpeedMin", &BirdController::flySpeedMin)
        .Field("flySpeedMax", &BirdController::flySpeedMax)
        .Field("walkForce", &BirdController::walkForce)
        .Field("walkTimeMax", &BirdController::walkTimeMax)
        .Field("walkTimeMin", &BirdController::walkTimeMin)
        .Field("hopForce", &BirdController::hopForce)
        .Field("gravity", &BirdController::gravity)
        .Field("physicalCollider", &BirdController::physicalCollider)
        .Field("spriteRenderer", &BirdController::spriteRenderer)
        .Field("animator", &BirdController::animator)
        .Field("rb2D", &BirdController::rb2D)
        .Method("ResetWalkTimer", &BirdController::ResetWalkTimer);
}

void BirdController::Awake() {
    if (!rb2D) rb2D = GetComponent<engine::physics::Rigidbody2D>();
    if (!animator) animator = GetComponent<engine::anim::Animator>();
    // Takes the first collider that is not a trigger. Triggers are passed over because FlyAway
    // destroys this one, and the trigger is what notices the player.
    if (!physicalCollider)
        for (const auto& component : gameObject()->components())
            if (auto* c = dynamic_cast<engine::physics::Collider*>(component.get()); c && !c->isTrigger()) {
                physicalCollider = c;
                break;
            }
    if (!spriteRenderer) spriteRenderer = gameObject()->GetComponentInChildren<engine::render::SpriteRenderer>(true);
    // This draw and the next share one random stream, so their order decides which value each
    // gets.
    ResetWalkTimer();
    flySpeed = engine::Random::Shared().RangeFloat(flySpeedMin, flySpeedMax);
}

void BirdController::ResetWalkTimer() { walkTimer = engine::Random::Shared().RangeFloat(walkTimeMin, walkTimeMax); }

void BirdController::Update() {
    engine::physics::Rigidbody2D* body = rb2D.Get();
    engine::render::SpriteRenderer* sprite = spriteRenderer.Get();
    const float dt = engine::Time::deltaTime();
    if (!flying) {
        if (walkTimer <= 0) {
            // With a zero fallback, a failed draw means no push this time.
            direction = RandomUnitDirection({});
            if (body) body->AddForce(direction * walkForce, engine::physics::ForceMode2D::Impulse);
            ResetWalkTimer();
        } else {
            walkTimer -= dt;
        }
        if (sprite) {
            engine::Transform& picture = sprite->transform();
            engine::Vec3 local = picture.LocalPosition();
            // Gravity is taken off per frame, but the height below is scaled by dt. With the
            // defaults, a hop's first frame has speed 32 - 0.125 = 31.875, which at dt 0.02 lifts
            // the picture by 0.6375.
            birdVerticalForce -= gravity;
            local.y = std::max(0.0f, local.y + birdVerticalForce * dt);
            const bool grounded = local.y <= 0;
            if (grounded) birdVerticalForce = 0;
            const engine::Vec2 v = body ? body->velocity() : engine::Vec2{};
            // A hop starts only from the ground, so a moving bird bounces again each time it
            // lands; the lift shows from the next frame.
            if (grounded && (std::fabs(v.x) >= kHopSpeed || std::fabs(v.y) >= kHopSpeed)) birdVerticalForce = hopForce;
            picture.SetLocalPosition(local);
        }
    } else {
        // Set afresh each frame, so drag or a bump cannot slow the escape for long.
        if (body) body->SetVelocity(direction * flySpeed);
        if (sprite) {
            engine::Vec3 local = sprite->transform().LocalPosition();
            // Drops any height left over from a hop that FlyAway interrupted.
            if (local.y != 0) sprite->transform().SetLocalPosition({local.x, 0, local.z});
        }
        engine::Rect view;
        engine::Rect bounds;
        // Without usable sprite bounds, the bird's position stands in as a rectangle of no size.
        if (!sprite || !sprite->WorldBounds(bounds)) {
            const engine::Vec2 at = transform().Position().xy();
            bounds = {at.x, at.y, 0, 0};
        }
        // With no camera there is no view to leave, so the bird stays.
        if (LogicalView(view) && !Overlaps(view, bounds)) {
            engine::GameObject::Destroy(gameObject());
            return;
        }
    }
    if (sprite) sprite->flipX = !(direction.x > 0);
}

void BirdController::OnTriggerEnter2D(engine::physics::Collider& other) {
    if (flying) return;
    // The player's collider may sit on a child, so the tag is accepted on either the body's object
    // or the collider's own.
    const engine::GameObject* object = other.attachedRigidbody() ? other.attachedRigidbody()->gameObject() : other.gameObject();
    if (!object->CompareTag("Player") && !other.gameObject()->CompareTag("Player")) return;
    FlyAway(object->transform().Position().x);
}

void BirdController::FlyAway(float playerX) {
    if (flying) return;
    flying = true;
    if (auto* c = physicalCollider.Get()) engine::GameObject::Destroy(c);
    if (auto* a = animator.Get()) {
        // -2 means not looked up yet; a negative result from the lookup leaves the animator alone.
        if (flyingId_ == -2) flyingId_ = a->FindParameter("Flying");
        if (flyingId_ >= 0) a->SetBool(flyingId_, true);
    }
    // k is 1/√2, which makes the direction a unit vector, so flySpeed is the true speed. A player
    // at x = 3 sends a bird at x = 5 up and to the right; at equal x it goes left.
    constexpr float k = 0.70710677f;
    direction = playerX < transform().Position().x ? engine::Vec2{k, k} : engine::Vec2{-k, k};
    if (auto* sprite = spriteRenderer.Get()) sprite->SetSortingLayer("Effects");
}

void BirdController::HashState(engine::StateHasher& hasher) const {
    hasher.AddInt(flying ? 1 : 0);
    hasher.AddFloat(direction.x);
    hasher.AddFloat(direction.y);
    hasher.AddFloat(walkTimer);
    hasher.AddFloat(birdVerticalForce);
    hasher.AddFloat(flySpeed);
}

}  // namespace combat::critters
