#pragma once
// ReviewController: counts play minutes in the preference
// "currentReminderTime" (kept across runs; scaled time, so pauses do not
// count) and, once the count reaches the reminder period, shows the review
// popup at the first minute when nothing holds it back (a boss fight, the
// review sheet not ready, another popup). Showing it starts the count again.
// Nothing once the player was sent to the review sheet.
#include <optional>

#include "engine/object/field_traits.h"
#include "persistence/prefs/subscription_prefs.h"

namespace engine {
class Template;
}

namespace platform::review {

class ReviewController : public engine::Component {
    SPROUT_COMPONENT(ReviewController)
public:
    static constexpr float kTickSeconds = 60;

    const engine::Template* reviewPopupPrefab = nullptr;
    std::optional<persistence::prefs::SubscriptionIntPrefs> currentReminderTime;

    void Awake() override;
    void Update() override;

    bool IsStopped() const { return stopped_; }
    static void Describe(engine::TypeBuilder<ReviewController>& t) {
        t.Field("reviewPopupPrefab", &ReviewController::reviewPopupPrefab);
    }

private:
    void Tick();
    float wait_ = 0;
    bool stopped_ = false;
};

}  // namespace platform::review
