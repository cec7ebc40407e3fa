#pragma once
// iiiOverlayController: the noise and scan-line overlay. Shows for good once
// the hidden cat of the map has registered, then flickers: the noise flips at
// random and the scan line turns over every flickerTime (unscaled).
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class CanvasGroup;
}  // namespace engine::ui

namespace ui::hud {

class iiiOverlayController : public engine::Component {
    SPROUT_COMPONENT(iiiOverlayController)
public:
    float flickerTime = 0.125f;
    engine::Ref<engine::GameObject> scanLineTransform;
    engine::Ref<engine::GameObject> noiseTransform;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    float scanLineTimer = 0;

    void Awake() override;
    void Update() override;
    bool Visible() const { return visible_; }

    static void Describe(engine::TypeBuilder<iiiOverlayController>& t);

private:
    bool visible_ = false;
};

}  // namespace ui::hud
