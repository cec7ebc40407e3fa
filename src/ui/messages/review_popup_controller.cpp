/*
 * Runs a two-button popup from its pop-in to its removal. Awake sets the hidden pose and the
 * listeners, Start opens it, Update keeps the review button's visibility and the selection
 * current, and either click ends in Close. closing_ is set there and never cleared, so only the
 * first click counts. The view stick comes back when the closing fade has completed, just before
 * EndPopup.
 */
#include "ui/messages/review_popup_controller.h"

#include "core/seams/platform_review.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "input/devices/device_manager.h"
#include "ui/messages/pop_in.h"
#include "ui/messages/select_default.h"

namespace ui::messages {

SPROUT_REGISTER_COMPONENT(ReviewPopupController, core::popups::PopupBase)

void ReviewPopupController::Describe(engine::TypeBuilder<ReviewPopupController>& t) {
    t.Field("fadeOpenTime", &ReviewPopupController::fadeOpenTime)
        .Field("fadeOpenEase", &ReviewPopupController::fadeOpenEase)
        .Field("fadeCloseTime", &ReviewPopupController::fadeCloseTime)
        .Field("fadeCloseEase", &ReviewPopupController::fadeCloseEase)
        .Field("pageAppearEase", &ReviewPopupController::pageAppearEase)
        .Field("pageAppearStartScale", &ReviewPopupController::pageAppearStartScale)
        .Field("pageAppearStartRotationValue", &ReviewPopupController::pageAppearStartRotationValue)
        .Field("canvasGroup", &ReviewPopupController::canvasGroup)
        .Field("pageRectTransform", &ReviewPopupController::pageRectTransform)
        .Field("laterButton", &ReviewPopupController::laterButton)
        .Field("reviewButton", &ReviewPopupController::reviewButton)
        .Field("ripAudio", &ReviewPopupController::ripAudio)
        .Field("closeAudio", &ReviewPopupController::closeAudio)
        .Method("ClickLater", &ReviewPopupController::ClickLater)
        .Method("ClickReview", &ReviewPopupController::ClickReview);
}

bool ReviewPopupController::IsReviewReady() {
    const core::seams::ReviewRequester* review = core::base::Seam<core::seams::ReviewRequester>::Get();
    return review && review->IsReady();
}

void ReviewPopupController::Awake() {
    if (auto* group = canvasGroup.Get()) group->alpha = 0;
    PopInStartPose(pageRectTransform.Get(), pageAppearStartScale, pageAppearStartRotationValue);
    if (auto* b = laterButton.Get()) b->onClick.AddListener([this] { ClickLater(); }, this);
    if (auto* b = reviewButton.Get()) b->onClick.AddListener([this] { ClickReview(); }, this);
}

void ReviewPopupController::Start() {
    if (auto* devices = input::devices::DeviceManager::Instance()) devices->SetViewTouchStick(false);
    // No completion callback is passed, so both buttons answer while the page is still popping in.
    // Closing that early works because FadeGroup kills the running fade before it starts its own.
    PopInOpen(pageRectTransform.Get(), canvasGroup.Get(), fadeOpenTime, pageAppearEase, fadeOpenEase, nullptr);
}

void ReviewPopupController::Update() {
    // Polled on every update because the service's readiness can change while the popup is up. It
    // comes before the selection below, which reads the active state set here.
    if (auto* b = reviewButton.Get()) b->gameObject()->SetActive(IsReviewReady());
    if (NothingSelected(*this)) {
        if (auto* b = laterButton.Get()) SelectObject(*this, b->gameObject());
        // Runs after the later button is selected, so review wins when it is shown and later
        // remains the fallback.
        if (auto* b = reviewButton.Get(); b && b->gameObject()->activeInHierarchy()) SelectObject(*this, b->gameObject());
    }
}

void ReviewPopupController::ClickLater() {
    if (closing_) return;
    ripAudio.Play();
    Close();
}

void ReviewPopupController::ClickReview() {
    if (closing_) return;
    // Looked up again at the click, since the last Update's answer may be out of date. Without a
    // service the popup still closes.
    if (core::seams::ReviewRequester* review = core::base::Seam<core::seams::ReviewRequester>::Get()) review->Review();
    closeAudio.Play();
    Close();
}

void ReviewPopupController::Close() {
    // Set before the fade starts, so clicks made during the fade return early.
    closing_ = true;
    auto closed = [this] {
        if (auto* devices = input::devices::DeviceManager::Instance()) devices->SetViewTouchStick(true);
        EndPopup(this);
    };
    // Without a group there is no fade to wait for, and closed runs inside the click itself.
    if (auto* group = canvasGroup.Get())
        FadeGroup(*group, 0, fadeCloseTime, fadeCloseEase).OnComplete(closed);
    else
        closed();
}

}  // namespace ui::messages
