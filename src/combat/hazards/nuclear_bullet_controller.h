/*
 * Holds the tuning values of a ball that swells and wobbles, and registers them by name in
 * Describe together with Setup. The swell needs a call to Setup; the wobble runs from Update
 * without one.
 */
#pragma once
// NuclearBulletController: the wobbling vomit ball. It swells in when set up
// and its picture wobbles on game time.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace combat::hazards {

class NuclearBulletController : public engine::Component {
    SPROUT_COMPONENT(NuclearBulletController)
public:
    float appearTime = 0.5f;
    engine::tween::Ease appearEase = engine::tween::Ease::Linear;
    // An axis runs from 1 - 2 * amp up to 1, so a value above 0.5 would turn the scale negative.
    float amp = 0.25f;
    // Radians per second of game time: 8 gives one wobble in about 0.79 seconds.
    float freq = 8;
    // While this is empty, Update does nothing.
    engine::Ref<engine::GameObject> displayTransform;

    void Setup(float scale);
    void Update() override;

    static void Describe(engine::TypeBuilder<NuclearBulletController>& t) {
        t.Field("appearTime", &NuclearBulletController::appearTime)
            .Field("appearEase", &NuclearBulletController::appearEase)
            .Field("amp", &NuclearBulletController::amp)
            .Field("freq", &NuclearBulletController::freq)
            .Field("displayTransform", &NuclearBulletController::displayTransform)
            .Method("Setup", &NuclearBulletController::Setup);
    }
};

}  // namespace combat::hazards
