#pragma once
// ReviewAndroid: the platform's in-app review (the services' review). From
// its creation it keeps a review flow's info ready: it asks for one, holds
// it for 120 s of game time and asks again, or retries 60 s after a failed
// request; it stops asking once the player was sent to the review sheet.
#include <cstdint>

#include "engine/object/field_traits.h"
#include "engine/services/review.h"
#include "platform/review/i_review.h"

namespace platform::review {

class ReviewAndroid : public engine::Component, public IReview {
    SPROUT_COMPONENT(ReviewAndroid)
public:
    static constexpr float kRefreshWait = 120;  // scaled seconds between requests
    static constexpr float kRetryWait = 60;     // after a failed request

    void Awake() override;
    void Update() override;

    bool IsReady() const override { return _playReviewInfo.IsValid(); }
    void Review() override;

    bool IsWaitingForAnswer() const { return waiting_; }
    bool IsStopped() const { return stopped_; }
    static void Describe(engine::TypeBuilder<ReviewAndroid>&) {}

private:
    void Request();

    engine::services::ReviewService* _reviewManager = nullptr;
    engine::services::ReviewInfo _playReviewInfo;
    float wait_ = 0;         // scaled seconds before the next request
    bool waiting_ = false;   // a request is under way
    bool stopped_ = false;   // reviewed: no more requests
};

}  // namespace platform::review
