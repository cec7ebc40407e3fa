/*
 * Animates a panel between its closed scale and full size, scaling the transform and fading the
 * canvas group side by side. Open and Close both deal with tweens still running first, then either
 * set the end values at once or start a pair of tweens that share duration, ease and clock.
 */
#include "ui/pause/panel_base.h"

#include "engine/object/game_object.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"

namespace ui::pause {

SPROUT_REGISTER_COMPONENT(PanelBase, engine::Component)

using engine::tween::Tween;

void PanelBase::Describe(engine::TypeBuilder<PanelBase>& t) {
    t.Field("openTime", &PanelBase::openTime)
        .Field("openEase", &PanelBase::openEase)
        .Field("closeTime", &PanelBase::closeTime)
        .Field("closeEase", &PanelBase::closeEase)
        .Field("closedScale", &PanelBase::closedScale);
}

engine::ui::CanvasGroup* PanelBase::GetCanvasGroup() {
    // The flag, not the pointer, marks the search as done, so an object without a group is
    // searched once and not on every call.
    if (!looked_) {
        looked_ = true;
        canvasGroup_ = gameObject()->GetComponent<engine::ui::CanvasGroup>();
    }
    return canvasGroup_;
}

void PanelBase::CompleteRunning() {
    engine::tween::Kill(gameObject(), true);
    if (auto* group = GetCanvasGroup()) engine::tween::Kill(group, true);
}

void PanelBase::Open(bool instant, bool independentTime) {
    CompleteRunning();
    engine::Transform& t = transform();
    engine::ui::CanvasGroup* group = GetCanvasGroup();
    // Growth starts from closedScale even when a close was cut short. Alpha is not reset, so the
    // fade starts from its present value.
    t.SetLocalScale(closedScale);
    if (instant) {
        // Only x and y go to 1; z keeps its closed value.
        t.SetLocalScale({1, 1, closedScale.z});
        if (group) group->alpha = 1;
        return;
    }
    const auto mode = independentTime ? engine::tween::Unscaled : engine::tween::Scaled;
    Tween::Scale(t, engine::Vec3{1, 1, closedScale.z}, openTime).SetEase(openEase).SetUpdate(mode);
    if (group) Tween::To(group, &engine::ui::CanvasGroup::alpha, 1.0f, openTime).SetEase(openEase).SetUpdate(mode);
}

void PanelBase::Close(bool instant, bool independentTime) {
    CompleteRunning();
    engine::Transform& t = transform();
    engine::ui::CanvasGroup* group = GetCanvasGroup();
    if (instant) {
        t.SetLocalScale(closedScale);
        if (group) group->alpha = 0;
        return;
    }
    const auto mode = independentTime ? engine::tween::Unscaled : engine::tween::Scaled;
    Tween::Scale(t, closedScale, closeTime).SetEase(closeEase).SetUpdate(mode);
    if (group) Tween::To(group, &engine::ui::CanvasGroup::alpha, 0.0f, closeTime).SetEase(closeEase).SetUpdate(mode);
}

}  // namespace ui::pause
