#pragma once
// Map dressing: drifts to random points within maxOffset of where it
// started, one tween after another, from its start on.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace core::maps {

class TreeCanvasController : public engine::Component {
    SPROUT_COMPONENT(TreeCanvasController)
public:
    float maxOffset = 0.1f;
    float movementTimeMin = 2, movementTimeMax = 4;
    engine::tween::Ease movementEase = engine::tween::Ease::InOutSine;
    void Start() override;
    void OnDestroy() override;
    static void Describe(engine::TypeBuilder<TreeCanvasController>& t);

private:
    void MoveNext();
    engine::Vec3 origin_{};
    engine::tween::Tween tween_;
};

}  // namespace core::maps
