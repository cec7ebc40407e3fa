#pragma once
// ShakeController: jitters its object sideways every frame while shaking and
// time runs (a can about to burst, the wardrobe).
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace combat::hazards {

class ShakeController : public engine::Component {
    SPROUT_COMPONENT(ShakeController)
public:
    bool shake = true;
    float shakeAmount = 1;
    engine::Vec3 originalPosition{};

    void Start() override;
    void Update() override;
    void SetShake(bool value) { shake = value; }
    void SetShakeAmount(float value) { shakeAmount = value; }

    static void Describe(engine::TypeBuilder<ShakeController>& t) {
        t.Field("shake", &ShakeController::shake)
            .Field("shakeAmount", &ShakeController::shakeAmount)
            .Method("SetShake", &ShakeController::SetShake)
            .Method("SetShakeAmount", &ShakeController::SetShakeAmount);
    }
};

}  // namespace combat::hazards
