#pragma once
// SavingIndicatorController: a small icon that pops in at each completed
// write of the save store, wobbles while it is up and pops out a second
// after the last write. Unscaled time throughout (saves happen in popups too).
#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class CanvasGroup;
}

namespace persistence::cloud {

class SavingIndicatorController : public engine::Component {
    SPROUT_COMPONENT(SavingIndicatorController)
public:
    // --- settings ---
    bool alwaysOpen = false;
    float displayTime = 1;
    float animationTime = 1;
    engine::tween::Ease openFadeEase = engine::tween::Ease::OutQuad;
    engine::tween::Ease closeFadeEase = engine::tween::Ease::InQuad;
    engine::tween::Ease openPopEase = engine::tween::Ease::OutBack;
    engine::tween::Ease closePopEase = engine::tween::Ease::InBack;
    engine::Vec3 hiddenScale{1, 1, 1};
    float rotAmp = 15;
    float rotFreq = 8;
    engine::Ref<engine::GameObject> iconRectTransform;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    // --- state ---
    float displayTimer = 0;
    bool open = false;
    int timesOpened = 0;  // pop-ins so far (a test can tell one from several)

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Open();
    void Close(bool instant);

    static void Describe(engine::TypeBuilder<SavingIndicatorController>& t);

private:
    engine::ListenerToken writeToken_ = 0;
};

}  // namespace persistence::cloud
