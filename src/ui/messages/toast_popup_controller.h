#pragma once
// ToastPopupController: a one-time hint. It pops in, shows its OK button
// after buttonAppearTime, and once the button is there any button
// acknowledges it: the toast's save flag ("toast_" + Index + "_acknowledged")
// is set, so the hint is never raised again. Unscaled time throughout.
#include "core/popups/popup_base.h"
#include "core/seams/ui_messages.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui

namespace ui::messages {

class ToastPopupController : public core::popups::PopupBase {
    SPROUT_COMPONENT(ToastPopupController)
public:
    // --- settings ---
    float buttonAppearTime = 0.5f;
    float fadeOpenTime = 0.3f;
    engine::tween::Ease fadeOpenEase = engine::tween::Ease::OutQuad;
    float fadeCloseTime = 0.2f;
    engine::tween::Ease fadeCloseEase = engine::tween::Ease::InQuad;
    engine::tween::Ease rootAppearEase = engine::tween::Ease::OutBack;
    engine::Vec3 rootAppearStartScale{0, 0, 0};
    float rootAppearStartRotationValue = 10;
    float buttonFadeTime = 0.2f;
    engine::Ref<engine::ui::Image> iconImage;  // optional
    engine::Ref<engine::ui::Text> toastText;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::GameObject> rootRectTransform;
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::CanvasGroup> buttonCanvasGroup;

    // --- state ---
    float buttonAppearTimer = 0;
    core::seams::Toast toast;

    void Awake() override;
    void Update() override;

    void Setup(const core::seams::Toast& shown);
    virtual void DetectAnswer();
    virtual void ShowButton();
    void HideButton();
    void Ok();
    void Close();
    bool GetInteractable() const { return interactable_; }
    bool GetClosing() const { return closing_; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<ToastPopupController>& t);

protected:
    void Open();
    void Opened();
    bool opened_ = false;
    bool interactable_ = false;
    bool closing_ = false;
};

}  // namespace ui::messages
