/*
 * Pops a page in, waits for one of two buttons and fades it out again. Awake sets the hidden start
 * pose and Start animates from it and attaches the listeners. Both clicks, and any button when
 * isClickAnyButton is set, end in Close, where isClose stops further input and the popup is ended
 * once the fade is done.
 */
#include "ui/messages/message_popup_controller.h"

#include "engine/runtime/state_hash.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "input/devices/device_manager.h"
#include "ui/messages/pop_in.h"
#include "ui/messages/select_default.h"

namespace ui::messages {

SPROUT_REGISTER_COMPONENT(MessagePopupController, core::popups::PopupBase)

void MessagePopupController::Describe(engine::TypeBuilder<MessagePopupController>& t) {
    t.Field("fadeOpenTime", &MessagePopupController::fadeOpenTime)
        .Field("fadeOpenEase", &MessagePopupController::fadeOpenEase)
        .Field("fadeCloseTime", &MessagePopupController::fadeCloseTime)
        .Field("fadeCloseEase", &MessagePopupController::fadeCloseEase)
        .Field("pageAppearEase", &MessagePopupController::pageAppearEase)
        .Field("pageAppearStartScale", &MessagePopupController::pageAppearStartScale)
        .Field("pageAppearStartRotationValue", &MessagePopupController::pageAppearStartRotationValue)
        .Field("canvasGroup", &MessagePopupController::canvasGroup)
        .Field("pageRectTransform", &MessagePopupController::pageRectTransform)
        .Field("Button1", &MessagePopupController::Button1)
        .Field("Button2", &MessagePopupController::Button2)
        .Field("isClickAnyButton", &MessagePopupController::isClickAnyButton)
        .Field("Button1Audio", &MessagePopupController::Button1Audio)
        .Field("Button2Audio", &MessagePopupController::Button2Audio)
        .Method("Click1", &MessagePopupController::Click1)
        .Method("Click2", &MessagePopupController::Click2);
}

void MessagePopupController::Awake() {
    if (auto* group = canvasGroup.Get()) group->alpha = 0;
    PopInStartPose(pageRectTransform.Get(), pageAppearStartScale, pageAppearStartRotationValue);
}

// Either callback may be empty: the clicks test for that, and the button then just plays its sound
// and closes the page.
void MessagePopupController::Initialize(std::function<void()> first, std::function<void()> second) {
    callbackButton1 = std::move(first);
    callbackButton2 = std::move(second);
}

void MessagePopupController::Start() {
    PopInOpen(pageRectTransform.Get(), canvasGroup.Get(), fadeOpenTime, pageAppearEase, fadeOpenEase, nullptr);
    if (auto* b = Button1.Get()) token1_ = b->onClick.AddListener([this] { Click1(); }, this);
    if (auto* b = Button2.Get()) token2_ = b->onClick.AddListener([this] { Click2(); }, this);
}

void MessagePopupController::Update() {
    if (NothingSelected(*this)) {
        // When both buttons exist the second call wins, so Button2 ends up selected; Button1 keeps
        // the selection only when it is alone.
        if (auto* b = Button1.Get()) SelectObject(*this, b->gameObject());
        if (auto* b = Button2.Get()) SelectObject(*this, b->gameObject());
    }
    const input::devices::DeviceManager* devices = input::devices::DeviceManager::Instance();
    // Closing this way runs neither callback and plays neither button sound.
    if (isClickAnyButton && !isClose && devices && devices->AnyButtonDown()) Close();
}

void MessagePopupController::Click1() {
    // A click during the closing fade is dropped, so a callback cannot run twice.
    if (isClose) return;
    // The callback runs before Close, while isClose is still false and the popup has not yet been
    // ended.
    if (callbackButton1) callbackButton1();
    Button1Audio.Play();
    Close();
}

void MessagePopupController::Click2() {
    if (isClose) return;
    if (callbackButton2) callbackButton2();
    Button2Audio.Play();
    Close();
}

void MessagePopupController::Close() {
    // Set before the fade starts, since the popup stays alive for fadeCloseTime and Update and the
    // clicks must already see it as closing.
    isClose = true;
    if (auto* b = Button1.Get()) b->onClick.RemoveListener(token1_);
    if (auto* b = Button2.Get()) b->onClick.RemoveListener(token2_);
    if (auto* group = canvasGroup.Get())
        FadeGroup(*group, 0, fadeCloseTime, fadeCloseEase).OnComplete([this] { EndPopup(this); });
    else
        EndPopup(this);
}

void MessagePopupController::HashState(engine::StateHasher& hasher) const { hasher.AddBool(isClose); }

}  // namespace ui::messages
