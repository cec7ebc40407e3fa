/*
 * Counts down in scaled time and calls Tick at waking and then about once a minute, until a tick
 * finds no popup template, no game manager or a game already reviewed and stops it for good.
 */
#include "platform/review/review_controller.h"

#include "core/hub/game_manager.h"
#include "engine/time/time.h"
#include "platform/review/review_singletone.h"

namespace platform::review {

SPROUT_REGISTER_COMPONENT(ReviewController, engine::Component)

void ReviewController::Awake() {
    currentReminderTime.emplace("currentReminderTime");
    Tick();  // the first minute counts at once
}

void ReviewController::Update() {
    if (stopped_) return;
    wait_ -= engine::Time::deltaTime();
    if (wait_ <= 0) Tick();
}

void ReviewController::Tick() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (!reviewPopupPrefab || !game || game->IsReviewed()) {
        stopped_ = true;
        return;
    }
    const int n = currentReminderTime->Value();
    currentReminderTime->SetValue(n + 1);
    const ReviewSingletone* review = ReviewSingletone::Instance();
    const int period = review ? review->ReminderPeriod() : 30;
    // The test uses the count from before the increment: with a period of 30 and a count starting
    // at 0, the 31st tick is the first that can show the popup. A refused tick keeps the raised
    // count, so the next one tries again.
    if (n >= period && !game->GetBoss() && review && review->IsReady() &&
        game->CreatePopup(reviewPopupPrefab, nullptr, nullptr, false))
        currentReminderTime->SetValue(0);
    // Adding rather than assigning keeps the overshoot: a wait of -0.2 becomes 59.8, so late
    // frames do not stretch the minutes.
    wait_ += kTickSeconds;
}

}  // namespace platform::review
