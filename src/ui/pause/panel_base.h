#pragma once
// PanelBase: a panel that opens by growing from closedScale and fading in,
// and closes the other way. Its canvas group is the one on its own object
// (found on first use). Menus over a stopped game pass independentTime so
// the panel animates on unscaled time.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class CanvasGroup;
}

namespace ui::pause {

class PanelBase : public engine::Component {
    SPROUT_COMPONENT(PanelBase)
public:
    float openTime = 0.25f;
    engine::tween::Ease openEase = engine::tween::Ease::OutBack;
    float closeTime = 0.2f;
    engine::tween::Ease closeEase = engine::tween::Ease::InQuad;
    engine::Vec3 closedScale{0.5f, 0.5f, 1};

    virtual void Open(bool instant, bool independentTime);
    virtual void Close(bool instant, bool independentTime);
    // The canvas group on this object; null when it has none.
    engine::ui::CanvasGroup* GetCanvasGroup();

    static void Describe(engine::TypeBuilder<PanelBase>& t);

private:
    void CompleteRunning();
    engine::ui::CanvasGroup* canvasGroup_ = nullptr;
    bool looked_ = false;
};

}  // namespace ui::pause
