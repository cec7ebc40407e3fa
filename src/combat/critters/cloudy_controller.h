#pragma once
// CloudyController: the little cloud that keeps the player company while the
// player wears its hat (the display object is active exactly then). It floats
// above where it is, looks angry while the player throws and sad while the
// player is stunned, and drifts after the player once farther than
// distanceToMove, easing in and out of the drift.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/render/sprite.h"
#include "player/progress/dynamic_sprite_controller.h"
#include "player/progress/hat_item_object.h"

namespace combat::life {
class LifeBase;
}  // namespace combat::life
namespace player::progress {
class Inventory;
}  // namespace player::progress

namespace combat::critters {

class CloudyController : public engine::Component {
    SPROUT_COMPONENT(CloudyController)
public:
    const engine::render::Sprite* normalSprite = nullptr;
    const engine::render::Sprite* angrySprite = nullptr;
    const engine::render::Sprite* sadSprite = nullptr;
    float distanceToMove = 1;
    float speed = 1;
    float acceleration = 1;
    float emotionSquash = 0.5f;
    float verticalOffset = 1;
    float floatAmp = 0.125f;
    float floatFreq = 8;
    const player::progress::HatItemObject* requiredHatItemObject = nullptr;
    // On the display object: the picture that floats, changes face and squashes.
    engine::Ref<player::progress::DynamicSpriteController> dynamicSpriteController;
    float movementAmount = 0;

    void Awake() override;
    void Update() override;
    // The player wears the required hat.
    bool ShouldShow() const;
    // The face for the player's state: angry while it throws, sad while stunned (that wins).
    const engine::render::Sprite* SpriteFor(const life::LifeBase& player) const;

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<CloudyController>& t);

private:
    mutable const player::progress::Inventory* hats_ = nullptr;
};

}  // namespace combat::critters
