#pragma once
// ReviewSingletone: the game's one review requester (the ReviewRequester
// seam, which the review popup calls). Before its first frame it adds the
// platform's review component to its own object and uses it. Once the player
// was sent to the review sheet the game never asks again ("isReviewed").
#include <cstdint>

#include "core/base/singleton.h"
#include "core/seams/platform_review.h"
#include "engine/object/field_traits.h"
#include "platform/review/i_review.h"

namespace platform::review {

class ReviewSingletone : public core::base::Singleton<ReviewSingletone>, public core::seams::ReviewRequester {
    SPROUT_COMPONENT(ReviewSingletone)
public:
    std::int32_t reminderPeriod = 30;  // play minutes between prompts
    IReview* reviewer = nullptr;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    bool IsReady() const override;
    void Review() override;
    std::int32_t ReminderPeriod() const { return reminderPeriod; }
    void SetReminderPeriod(std::int32_t minutes) { reminderPeriod = minutes; }

    static void Describe(engine::TypeBuilder<ReviewSingletone>& t) {
        t.Field("reminderPeriod", &ReviewSingletone::reminderPeriod).Method("Review", &ReviewSingletone::Review);
    }
};

}  // namespace platform::review
