/*
 * Takes a hint popup through its phases: popping in, waiting for the button, answerable, closing.
 * Awake only prepares the hidden pose; nothing opens until Setup fills in the toast. When the fade
 * completes, Opened starts the timer, Update counts it down to ShowButton and from then on calls
 * DetectAnswer. Ok stores the acknowledgement and Close fades out to EndPopup. DetectAnswer and
 * ShowButton are virtual, so a derived toast can change how it is answered.
 */
#include "ui/messages/toast_popup_controller.h"

#include "core/base/seam.h"
#include "core/seams/persistence_save.h"
#include "engine/i18n/localization.h"
#include "engine/render/sprite.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "input/devices/device_manager.h"
#include "ui/messages/pop_in.h"
#include "ui/messages/select_default.h"

namespace ui::messages {

SPROUT_REGISTER_COMPONENT(ToastPopupController, core::popups::PopupBase)

void ToastPopupController::Describe(engine::TypeBuilder<ToastPopupController>& t) {
    t.Field("buttonAppearTime", &ToastPopupController::buttonAppearTime)
        .Field("fadeOpenTime", &ToastPopupController::fadeOpenTime)
        .Field("fadeOpenEase", &ToastPopupController::fadeOpenEase)
        .Field("fadeCloseTime", &ToastPopupController::fadeCloseTime)
        .Field("fadeCloseEase", &ToastPopupController::fadeCloseEase)
        .Field("rootAppearEase", &ToastPopupController::rootAppearEase)
        .Field("rootAppearStartScale", &ToastPopupController::rootAppearStartScale)
        .Field("rootAppearStartRotationValue", &ToastPopupController::rootAppearStartRotationValue)
        .Field("buttonFadeTime", &ToastPopupController::buttonFadeTime)
        .Field("iconImage", &ToastPopupController::iconImage)
        .Field("toastText", &ToastPopupController::toastText)
        .Field("canvasGroup", &ToastPopupController::canvasGroup)
        .Field("rootRectTransform", &ToastPopupController::rootRectTransform)
        .Field("okButton", &ToastPopupController::okButton)
        .Field("buttonCanvasGroup", &ToastPopupController::buttonCanvasGroup)
        .Method("Ok", &ToastPopupController::Ok);
}

void ToastPopupController::Awake() {
    if (auto* group = canvasGroup.Get()) {
        group->alpha = 0;
        // The group takes raycasts from the start but is not interactable until ShowButton, so the
        // popup catches the pointer before it can be answered.
        group->interactable = false;
        group->blocksRaycasts = true;
    }
    if (auto* buttons = buttonCanvasGroup.Get()) buttons->alpha = 0;
    PopInStartPose(rootRectTransform.Get(), rootAppearStartScale, rootAppearStartRotationValue);
    if (auto* ok = okButton.Get()) ok->onClick.AddListener([this] { Ok(); }, this);
}

// Call this after Awake, whose zero alpha and start pose are what the pop-in animates from.
void ToastPopupController::Setup(const core::seams::Toast& shown) {
    toast = shown;
    if (auto* icon = iconImage.Get(); icon && toast.Icon) icon->SetSprite(toast.Icon->name);
    // The translation key is built from the index: an Index of "dash" looks up "toast_dash".
    if (auto* text = toastText.Get()) text->SetText(engine::i18n::Localization::Main().Translate("toast_" + toast.Index));
    Open();
}

void ToastPopupController::Open() {
    // Without a canvas group PopInOpen calls Opened at once, so the button delay then starts
    // inside Setup.
    PopInOpen(rootRectTransform.Get(), canvasGroup.Get(), fadeOpenTime, rootAppearEase, fadeOpenEase, [this] { Opened(); });
}

void ToastPopupController::Opened() {
    opened_ = true;
    buttonAppearTimer = buttonAppearTime;
}

void ToastPopupController::Update() {
    if (closing_) return;
    if (!interactable_) {
        // buttonAppearTimer is 0 until Opened sets it, so without this check the first update
        // would already show the button.
        if (!opened_) return;
        buttonAppearTimer -= engine::Time::unscaledDeltaTime();
        // With a delay of 0.5 and frames of 0.25 seconds the timer goes 0.25, then 0, and the
        // button shows on the second frame. DetectAnswer first runs on the update after that.
        if (buttonAppearTimer <= 0) ShowButton();
        return;
    }
    DetectAnswer();
}

void ToastPopupController::DetectAnswer() {
    // Repeated on every update, so a lost selection returns to the OK button; SelectObject does
    // nothing when it is already selected.
    if (auto* ok = okButton.Get()) SelectObject(*this, ok->gameObject());
    const input::devices::DeviceManager* devices = input::devices::DeviceManager::Instance();
    if (devices && devices->AnyButtonDown()) Ok();
}

void ToastPopupController::ShowButton() {
    // Answers count from here on, while the button is still fading in.
    interactable_ = true;
    if (auto* group = canvasGroup.Get()) group->interactable = true;
    if (auto* buttons = buttonCanvasGroup.Get()) FadeGroup(*buttons, 1, buttonFadeTime, fadeOpenEase);
}

void ToastPopupController::HideButton() {
    interactable_ = false;
    if (auto* group = canvasGroup.Get()) group->interactable = false;
    if (auto* buttons = buttonCanvasGroup.Get()) FadeGroup(*buttons, 0, buttonFadeTime, fadeCloseEase);
}

void ToastPopupController::Ok() {
    // One press can arrive twice, through the button's listener and through DetectAnswer. The
    // first call clears interactable_ and sets closing_, so the second stops here.
    if (closing_ || !interactable_) return;
    HideButton();
    // A toast without an index has no flag of its own to store and simply closes.
    if (!toast.Index.empty())
        if (auto* store = core::base::Seam<core::seams::SaveStore>::Get()) store->SetData(toast.AcknowledgedKey(), true, false);
    Close();
}

void ToastPopupController::Close() {
    if (closing_) return;
    closing_ = true;
    if (auto* group = canvasGroup.Get())
        FadeGroup(*group, 0, fadeCloseTime, fadeCloseEase).OnComplete([this] { EndPopup(this); });
    else
        EndPopup(this);
}

void ToastPopupController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(opened_);
    hasher.AddBool(interactable_);
    hasher.AddBool(closing_);
}

}  // namespace ui::messages
