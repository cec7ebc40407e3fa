#pragma once
// BirdController: a harmless bird that pecks about, hopping whenever it moves,
// until the player comes into its trigger; then it flies up and away from
// the player at 45 degrees, over everything, and is removed once it has left
// the logical view (critter_view.h), so windowed and headless runs agree.
#include "engine/anim/animator.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"

namespace combat::critters {

class BirdController : public engine::Component {
    SPROUT_COMPONENT(BirdController)
public:
    // Moves at least this fast on an axis: hopping.
    static constexpr float kHopSpeed = 0.0625f;

    float flySpeedMin = 4;
    float flySpeedMax = 5;
    float walkForce = 0;  // impulse of each little walk
    float walkTimeMax = 1;
    float walkTimeMin = 0.125f;
    float hopForce = 32;   // upward speed of the picture at a hop's start
    float gravity = 0.125f;  // lost by that speed every frame
    engine::Ref<engine::physics::Collider> physicalCollider;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::anim::Animator> animator;
    engine::Ref<engine::physics::Rigidbody2D> rb2D;

    bool flying = false;
    engine::Vec2 direction{};
    float walkTimer = 0;
    float birdVerticalForce = 0;
    float flySpeed = 0;

    void Awake() override;
    void Update() override;
    void OnTriggerEnter2D(engine::physics::Collider& other) override;
    void ResetWalkTimer();
    // Up and away from a player at `playerX`.
    void FlyAway(float playerX);

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<BirdController>& t);

private:
    int flyingId_ = -2;
};

}  // namespace combat::critters
