#pragma once
// BombCropController: the bomb crop. Water lights its fuse; with the kick
// item the player kicks it along a cardinal direction (an arrow shows which
// way while it is idle) and it rolls until it touches anything but the
// player, then explodes (or when the fuse runs out). A bomb touched by
// anything else while idle is lost in a puff of leaves; one that hits an NPC
// carrying a missile trigger launches it.
#include "audio/fmod/fmod_audio.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"
#include "player/progress/item_object.h"

namespace engine {
namespace anim {
class Animator;
}
namespace physics {
class Collider;
class Rigidbody2D;
}  // namespace physics
}  // namespace engine

namespace player::character {
class PlayerController;
}

namespace player::crops {

class BombCropController : public engine::Component {
    SPROUT_COMPONENT(BombCropController)
public:
    float lifetime = 2.5f;
    float rotationSpeedMultiplier = 8;
    float rollSpeed = 4;
    float flashMultiplierMin = 1;
    float flashMultiplierMax = 4;
    const progress::ItemObject* itemToAllowKick = nullptr;
    float arrowAmp = 0, arrowFreq = 0;
    audio::fmod::FMODAudio kickAudio;
    engine::Ref<engine::GameObject> spriteObject;
    engine::Ref<engine::GameObject> arrowRootTransform, arrowTransform;
    const engine::Template* leafPrefab = nullptr;
    const engine::Template* explosionPrefab = nullptr;

    // --- run-time state ---
    float life = 0;
    float arrowOffset = 0;
    bool locked = false;
    bool triggered = false;
    int readyDelay = 1;
    bool ready = false;
    engine::Vec2 aim{};
    engine::Vec2 roll{};

    void Awake() override;
    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void OnTriggerEnter2D(engine::physics::Collider& other) override;
    void OnCollisionEnter2D(const engine::physics::Collision& collision) override;
    void HashState(engine::StateHasher& hasher) const override;

    // Sets the bomb rolling along `direction` when the player owns the kick item.
    bool Kick(engine::Vec2 direction);
    void Explode();
    void Croak();
    // The cardinal direction from `other` towards the bomb (ties: vertical).
    engine::Vec2 GetDirection(engine::Vec2 other) const;
    static engine::Vec2 CardinalOf(engine::Vec2 d);
    // The arrow pivot's z angle in degrees that points its local x along `v`.
    static float Angle(engine::Vec2 v);
    // The animator's "Speed" for the fuse left: max when out, min when full.
    float FlashSpeed();
    bool GetArrowShown() const;

    static void Describe(engine::TypeBuilder<BombCropController>& t) {
        t.Field("lifetime", &BombCropController::lifetime)
            .Field("rotationSpeedMultiplier", &BombCropController::rotationSpeedMultiplier)
            .Field("rollSpeed", &BombCropController::rollSpeed)
            .Field("flashMultiplierMin", &BombCropController::flashMultiplierMin)
            .Field("flashMultiplierMax", &BombCropController::flashMultiplierMax)
            .Field("itemToAllowKick", &BombCropController::itemToAllowKick)
            .Field("arrowAmp", &BombCropController::arrowAmp)
            .Field("arrowFreq", &BombCropController::arrowFreq)
            .Field("kickAudio", &BombCropController::kickAudio)
            .Field("spriteObject", &BombCropController::spriteObject)
            .Field("arrowRootTransform", &BombCropController::arrowRootTransform)
            .Field("arrowTransform", &BombCropController::arrowTransform)
            .Field("leafPrefab", &BombCropController::leafPrefab)
            .Field("explosionPrefab", &BombCropController::explosionPrefab)
            .Field("readyDelay", &BombCropController::readyDelay)
            .Method("Explode", &BombCropController::Explode)
            .Method("Croak", &BombCropController::Croak);
    }

private:
    void Freeze();
    void ShowArrow(bool show);
    void Remove(const engine::Template* leaving);
    engine::Ref<engine::anim::Animator> animator_;
    engine::Ref<engine::physics::Rigidbody2D> rb2D_;
    engine::Ref<engine::physics::Collider> col2D_;
    engine::Ref<player::character::PlayerController> playerController_;
    int triggeredId_ = -1, speedId_ = -1;
    bool gone_ = false;
    bool ratioWarned_ = false;
};

}  // namespace player::crops
