#pragma once
// FlameCropController: a flame. Grown from a bud it is lit at once; made by
// a FlammableController it heats up first and then burns its owner every
// cooldown. While lit it sets fire to every flammable thing within its
// radius and goes out at once on touching water, or after fizzleOutTime.
#include <vector>

#include "core/seams/player_crops.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/physics/physics2d.h"
#include "engine/tween/ease.h"

namespace engine::anim {
class Animator;
}

namespace combat::life {
class FlammableController;
}

namespace player::progress {
class DynamicSpriteController;
}

namespace player::crops {

class FlameCropController : public engine::Component, public core::seams::Flame {
    SPROUT_COMPONENT(FlameCropController)
public:
    static constexpr int kOwnedSortingOrder = 16;  // in front of the thing it burns on

    float heatUpTime = 1;
    float fizzleOutTime = 1;
    int damage = 4;
    float hitstun = 0.5f;
    float cooldown = 0.75f;
    float squashAmount = 0.5f;
    float radius = 0.5f;
    engine::physics::ContactFilter2D contactFilter;
    engine::Color startingColor = engine::Color::White();
    engine::tween::Ease appearEase = engine::tween::Ease::OutQuad;

    // --- run-time state ---
    engine::Ref<combat::life::FlammableController> flammableController;  // the owner, or none
    bool wasSetup = false;
    engine::Vec3 offset{};
    float cooldownTimer = 0;

    void Awake() override;
    void Start() override;
    void Update() override;
    void HashState(engine::StateHasher& hasher) const override;

    // Effective once: a flame made by a FlammableController is set up before its first frame.
    void Setup(bool instant, engine::Vec3 localOffset, combat::life::FlammableController* owner);
    bool GetLit() const { return lit_; }
    void ProcessCollider(engine::physics::Collider& collider);

    // --- Flame ---
    void SetupFlame(combat::life::FlammableController* owner, engine::Vec2 localOffset, bool lightNow) override {
        Setup(lightNow, {localOffset.x, localOffset.y, 0}, owner);
    }
    bool IsLit() const override { return GetLit(); }

    static void Describe(engine::TypeBuilder<FlameCropController>& t) {
        t.Field("heatUpTime", &FlameCropController::heatUpTime)
            .Field("fizzleOutTime", &FlameCropController::fizzleOutTime)
            .Field("damage", &FlameCropController::damage)
            .Field("hitstun", &FlameCropController::hitstun)
            .Field("cooldown", &FlameCropController::cooldown)
            .Field("squashAmount", &FlameCropController::squashAmount)
            .Field("radius", &FlameCropController::radius)
            .Field("contactFilter", &FlameCropController::contactFilter)
            .Field("startingColor", &FlameCropController::startingColor)
            .Field("appearEase", &FlameCropController::appearEase);
    }

private:
    void SetLit(bool lit);
    void Squash();
    void Spread();
    engine::Ref<engine::anim::Animator> animator_;
    engine::Ref<progress::DynamicSpriteController> dynamicSpriteController_;
    int litId_ = -1;
    bool lit_ = false;
    bool hadOwner_ = false;
    bool out_ = false;
    std::vector<engine::physics::RaycastHit2D> hits_;  // kept: the cast runs every frame
};

}  // namespace player::crops
