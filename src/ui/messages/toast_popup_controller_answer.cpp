/*
 * Adds two answers and a back path to the base toast, each running its callback and then closing.
 * The base still does the pop-in, the button delay and the fade out, while DetectAnswer here
 * replaces its any-button check. Setup stores the callbacks and then lets the base open the popup.
 */
#include "ui/messages/toast_popup_controller_answer.h"

#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "input/devices/device_manager.h"
#include "ui/messages/pop_in.h"
#include "ui/messages/select_default.h"

namespace ui::messages {

SPROUT_REGISTER_COMPONENT(ToastPopupControllerAnswer, ToastPopupController)

void ToastPopupControllerAnswer::Describe(engine::TypeBuilder<ToastPopupControllerAnswer>& t) {
    t.Field("button1", &ToastPopupControllerAnswer::button1)
        .Field("button2", &ToastPopupControllerAnswer::button2)
        .Field("backButton", &ToastPopupControllerAnswer::backButton)
        .Method("ClickButton1", &ToastPopupControllerAnswer::ClickButton1)
        .Method("ClickButton2", &ToastPopupControllerAnswer::ClickButton2)
        .Method("ClickBack", &ToastPopupControllerAnswer::ClickBack);
}

void ToastPopupControllerAnswer::Awake() {
    // The base call sets the start pose and wires okButton; without it the pop-in would have no
    // hidden state to start from.
    ToastPopupController::Awake();
    if (auto* b = button1.Get()) b->onClick.AddListener([this] { ClickButton1(); }, this);
    if (auto* b = button2.Get()) b->onClick.AddListener([this] { ClickButton2(); }, this);
    if (auto* b = backButton.Get()) b->onClick.AddListener([this] { ClickBack(); }, this);
}

void ToastPopupControllerAnswer::Start() {
    // The order decides the result: button1 ends up selected when both exist, and button2 is the
    // fallback.
    if (auto* b = button2.Get()) SelectObject(*this, b->gameObject());
    if (auto* b = button1.Get()) SelectObject(*this, b->gameObject());
}

void ToastPopupControllerAnswer::Setup(const core::seams::Toast& shown, std::function<void()> first,
                                       std::function<void()> second, std::function<void()> back) {
    clickButton1Evt = std::move(first);
    clickButton2Evt = std::move(second);
    BackEvt = std::move(back);
    ToastPopupController::Setup(shown);
}

void ToastPopupControllerAnswer::ClickButton1() {
    if (closing_ || !interactable_) return;
    if (clickButton1Evt) clickButton1Evt();
    // HideButton must not come before this call: it clears interactable_, and Ok would then return
    // without storing the flag or closing.
    Ok();
}

void ToastPopupControllerAnswer::ClickButton2() {
    if (closing_ || !interactable_) return;
    if (clickButton2Evt) clickButton2Evt();
    // Goes round Ok, so no acknowledgement is written.
    HideButton();
    Close();
}

void ToastPopupControllerAnswer::ClickBack() {
    // Unlike the two answers, this does not require interactable_, so a direct call also closes a
    // toast whose buttons are not shown yet.
    if (closing_) return;
    if (BackEvt) BackEvt();
    HideButton();
    Close();
}

// Leaves out the base's reselecting of okButton too, so the selection can move between the
// answers.
void ToastPopupControllerAnswer::DetectAnswer() {
    if (!backButton.Get()) return;
    const input::devices::DeviceManager* devices = input::devices::DeviceManager::Instance();
    if (devices && devices->BackButtonDown()) ClickBack();
}

}  // namespace ui::messages
