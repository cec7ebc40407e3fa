#pragma once
// In-app review: request a review flow (its info, or an error code), then
// launch the flow with that info.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "engine/services/deferred_calls.h"

namespace engine::services {

enum class ReviewError { None = 0, ServiceUnavailable = 1, RequestFailed = 2 };
std::string_view ToString(ReviewError error);

struct ReviewInfo {
    std::uint64_t id = 0;  // 0: none
    bool IsValid() const { return id != 0; }
};

class ReviewService {
public:
    using RequestCallback = std::function<void(ReviewError error, const ReviewInfo& info)>;
    using LaunchCallback = std::function<void(bool ok)>;
    virtual ~ReviewService() = default;
    virtual void RequestReviewFlow(RequestCallback done) = 0;
    // Each info launches once; a newer answered request replaces it.
    virtual void LaunchReviewFlow(const ReviewInfo& info, LaunchCallback done) = 0;
    virtual void Poll() = 0;
};

struct LocalReviewSettings {
    int answerDelayFrames = 1;
    ReviewError requestError = ReviewError::None;  // anything else: requests fail with it
    bool launchFails = false;
    std::string reviewUrl;  // opened when a flow launches; "" only logs
    std::string filePath;   // JSON record of requests and launches; "" keeps them in memory
};

class LocalReview final : public ReviewService {
public:
    // `openUrl` opens the review address (the application service's OpenUrl).
    explicit LocalReview(LocalReviewSettings settings = {}, std::function<bool(const std::string&)> openUrl = {},
                         DeferredCalls* sharedAnswers = nullptr);
    LocalReviewSettings& Settings() { return settings_; }

    void RequestReviewFlow(RequestCallback done) override;
    void LaunchReviewFlow(const ReviewInfo& info, LaunchCallback done) override;
    void Poll() override { answers_.Poll(); }

    // Launched review sheets and answered requests, across runs when there is a file.
    int LaunchCount() const { return launches_; }
    int RequestCount() const { return requests_; }

private:
    void save() const;

    LocalReviewSettings settings_;
    std::function<bool(const std::string&)> openUrl_;
    std::uint64_t nextId_ = 1;
    std::uint64_t validId_ = 0;
    int launches_ = 0;
    int requests_ = 0;
    AnswerQueue answers_;
};

}  // namespace engine::services
