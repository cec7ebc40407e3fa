/*
 * Connects itself to the review seam on waking, adds a platform reviewer on start if none is set,
 * and forwards calls to it. An object that is not the registered instance does neither.
 */
#include "platform/review/review_singletone.h"

#include "core/hub/game_manager.h"
#include "platform/review/review_android.h"

namespace platform::review {

SPROUT_REGISTER_COMPONENT(ReviewSingletone, engine::Component)

void ReviewSingletone::Awake() {
    if (!RegisterSingleton()) return;
    core::base::Seam<core::seams::ReviewRequester>::Connect(this);
}

void ReviewSingletone::Start() {
    if (!IsTheInstance()) return;
    if (!reviewer) reviewer = gameObject()->AddComponent<ReviewAndroid>();
}

void ReviewSingletone::OnDestroy() {
    if (!IsTheInstance()) return;
    reviewer = nullptr;
    // Disconnects only while the seam still points here, so a requester connected since then is
    // not cut off.
    if (core::base::Seam<core::seams::ReviewRequester>::Get() == this)
        core::base::Seam<core::seams::ReviewRequester>::Connect(nullptr);
}

bool ReviewSingletone::IsReady() const { return reviewer && reviewer->IsReady(); }

void ReviewSingletone::Review() {
    // Without a reviewer the game is not marked as reviewed, so this call does not end the
    // reminders.
    if (!reviewer) return;
    reviewer->Review();
    if (core::hub::GameManager* game = core::hub::GameManager::Instance()) game->SetIsReviewed(true);
}

}  // namespace platform::review
