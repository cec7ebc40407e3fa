#pragma once
// ArmedDroneController: the train run's drone. It hovers after the player
// until an enemy comes within aggroRadius, then, after readyTime, dashes at
// it with its collider on; the drone's hurt zone (enemies only) calls
// DisableCollider() when it hits, and the dash ends once the drone has
// nearly stopped. Created and told whom to follow by the player character
// (PlayerCompanion).
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "combat/life/enemy_base.h"
#include "core/seams/combat_hazards.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/physics/collider.h"
#include "engine/physics/layer_mask.h"
#include "engine/physics/physics2d.h"
#include "engine/physics/rigidbody2d.h"
#include "player/progress/dynamic_sprite_controller.h"

namespace combat::critters {

class ArmedDroneController : public engine::Component, public core::seams::PlayerCompanion {
    SPROUT_COMPONENT(ArmedDroneController)
public:
    float aggroRadius = 5;
    engine::physics::LayerMask aggroLayer{};
    float dashForce = 8;
    float regainDashMagnitude = 0.125f;
    float speed = 8;
    float minDistanceFromPlayer = 1;
    engine::Color disabledTint = engine::Color::White();
    float readyTime = 0.5f;
    float targetAquiredSquash = 0.5f;
    float verticalOffset = 1;
    float floatAmp = 0.125f;
    float floatFreq = 8;
    float pivotAmount = 15;  // degrees
    float pivotMaxSpeed = 2;
    audio::fmod::FMODAudio targetingAudio;
    // On the picture: it floats, tilts, squashes and takes the tints.
    engine::Ref<player::progress::DynamicSpriteController> dynamicSpriteController;
    engine::Ref<engine::physics::Rigidbody2D> rb2D;
    engine::Ref<engine::physics::Collider> col2D;
    engine::Ref<life::EnemyBase> targetedEnemy;
    engine::Ref<engine::GameObject> playerController;  // the player's object
    bool dashing = false;
    float readyTimer = 0;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void SetFollowTarget(engine::GameObject* player) override { playerController = player; }
    void DisableCollider();
    // The target while it is alive, else null.
    life::EnemyBase* GetTarget() const;

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<ArmedDroneController>& t);

private:
    void Dash(const life::EnemyBase& target);
    void SetTint(engine::Color tint);
    std::vector<engine::physics::RaycastHit2D> hits_;  // reused by the aggro cast
};

}  // namespace combat::critters
