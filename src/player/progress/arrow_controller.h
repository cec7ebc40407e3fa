#pragma once
// A pointer arrow that bobs downward from its rest point every frame, on
// scaled time.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace player::progress {

class ArrowController : public engine::Component {
    SPROUT_COMPONENT(ArrowController)
public:
    float amp = 0;
    float freq = 0;

    void Update() override;

    static void Describe(engine::TypeBuilder<ArrowController>& t) {
        t.Field("amp", &ArrowController::amp).Field("freq", &ArrowController::freq);
    }
};

}  // namespace player::progress
