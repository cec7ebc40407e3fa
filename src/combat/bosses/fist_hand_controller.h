#pragma once
// FistHandController: a hand that chases the player and, once it touches
// the player, stops, winds up and slams down into an explosion.
#include <string>

#include "combat/bosses/hand_base.h"
#include "engine/tween/ease.h"

namespace combat::bosses {

class FistHandController : public HandBase {
    SPROUT_COMPONENT(FistHandController)
public:
    float slamDelay = 0.25f;
    engine::tween::Ease slamEase = engine::tween::Ease::InQuad;
    float animTime = 0.5f;
    engine::Ref<engine::GameObject> displayTransform;  // lifted picture that drops onto the spot
    const engine::Template* explosionPrefab = nullptr;
    std::string smashChannel;
    bool slamming = false;

    void Update() override;
    void OnTriggerEnter2D(engine::physics::Collider& other) override;
    void Slam();
    void Explode();

    static void Describe(engine::TypeBuilder<FistHandController>& t);
};

}  // namespace combat::bosses
