/*
 * Fetches review info ahead of time, so that Review can launch the sheet with what is already
 * held. Awake makes the first request, and Update counts down to the next one, after a success as
 * well as after a failure. Requests end for good once the game is marked reviewed or if there is
 * no review service.
 */
#include "platform/review/review_android.h"

#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/services/services.h"
#include "engine/time/time.h"

namespace platform::review {

SPROUT_REGISTER_COMPONENT(ReviewAndroid, engine::Component)

using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;

namespace {
bool Reviewed() {
    const core::hub::GameManager* game = core::hub::GameManager::Instance();
    // Without a game manager the answer is false, so requests go on.
    return game && game->IsReviewed();
}
}  // namespace

void ReviewAndroid::Awake() {
    if (auto* services = engine::services::Services::Current()) _reviewManager = &services->Review();
    Request();
}

void ReviewAndroid::Update() {
    if (stopped_ || waiting_) return;
    wait_ -= engine::Time::deltaTime();
    if (wait_ <= 0) Request();
}

void ReviewAndroid::Request() {
    if (Reviewed() || !_reviewManager) {
        stopped_ = true;
        return;
    }
    DebugPlus::Log("Review Start Init", LogTypeGame::System);
    // Set before the call, so that a callback arriving during it can clear the flag; set
    // afterwards, it would stay true and halt Update.
    waiting_ = true;
    engine::Ref<ReviewAndroid> self(this);
    _reviewManager->RequestReviewFlow(
        [self](engine::services::ReviewError error, const engine::services::ReviewInfo& info) {
            // The answer may come after this component is gone, so it is reached through the
            // reference.
            ReviewAndroid* me = self.Get();
            if (!me) return;
            me->waiting_ = false;
            if (error != engine::services::ReviewError::None) {
                me->_playReviewInfo = {};
                DebugPlus::Log("Error Init Review " + std::to_string(static_cast<int>(error)), LogTypeGame::System);
                me->wait_ = kRetryWait;
                return;
            }
            DebugPlus::Log("Review is Completed Init", LogTypeGame::System);
            me->_playReviewInfo = info;
            me->wait_ = kRefreshWait;
        });
}

void ReviewAndroid::Review() {
    if (!IsReady() || !_reviewManager) return;
    engine::Ref<ReviewAndroid> self(this);
    _reviewManager->LaunchReviewFlow(_playReviewInfo, [self](bool ok) {
        // The info is dropped whether or not the launch succeeded; a later request must supply a
        // new one.
        if (ReviewAndroid* me = self.Get()) me->_playReviewInfo = {};
        DebugPlus::Log(ok ? "ViewReview is completed" : "Eror ViewReview", LogTypeGame::System);
    });
}

}  // namespace platform::review
