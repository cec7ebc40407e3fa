/*
 * Simulates the two-step review flow: a request hands out an id, and a launch uses it up. Both
 * steps are queued and run from Poll, taking their failure setting from the time of the call. The
 * latest id handed out is kept in validId_, which ties the two steps together, and the counters
 * are saved after each change.
 */
#include "engine/services/review.h"

#include "engine/base/log.h"
#include "engine/services/json_file.h"

namespace engine::services {

std::string_view ToString(ReviewError error) {
    switch (error) {
        case ReviewError::None: return "none";
        case ReviewError::ServiceUnavailable: return "service unavailable";
        case ReviewError::RequestFailed: return "request failed";
    }
    return "unknown";
}

LocalReview::LocalReview(LocalReviewSettings settings, std::function<bool(const std::string&)> openUrl,
                         DeferredCalls* sharedAnswers)
    : settings_(std::move(settings)), openUrl_(std::move(openUrl)), answers_(sharedAnswers) {
    auto file = LoadJsonFile(settings_.filePath, "review");
    if (!file) return;
    // A missing, non-integer, negative or huge count reads as 0. The bound of 1 << 30 leaves room
    // to keep counting in an int.
    auto count = [&](const char* key) {
        auto it = file->find(key);
        return it != file->end() && it->is_number_integer() && it->get<std::int64_t>() >= 0 &&
                       it->get<std::int64_t>() < (1 << 30)
                   ? static_cast<int>(it->get<std::int64_t>())
                   : 0;
    };
    requests_ = count("requests");
    launches_ = count("launches");
}

void LocalReview::save() const {
    SaveJsonFile(settings_.filePath, {{"version", 1}, {"requests", requests_}, {"launches", launches_}}, "review");
}

void LocalReview::RequestReviewFlow(RequestCallback done) {
    const ReviewError error = settings_.requestError;
    answers_.After(settings_.answerDelayFrames, [this, error, done = std::move(done)] {
        ReviewInfo info;
        if (error == ReviewError::None) {
            info.id = nextId_++;
            // Replaces any earlier id: once requests 1 and 2 are answered, only 2 can launch. A
            // failed request leaves the earlier id usable.
            validId_ = info.id;
        }
        // Failed requests count as well, because they too are answered.
        ++requests_;
        save();
        if (done) done(error, info);
    });
}

void LocalReview::LaunchReviewFlow(const ReviewInfo& info, LaunchCallback done) {
    const bool fail = settings_.launchFails;
    answers_.After(settings_.answerDelayFrames, [this, id = info.id, fail, done = std::move(done)] {
        // The test against 0 is needed because validId_ is itself 0 when nothing is waiting, and
        // an empty info would match it.
        bool ok = !fail && id != 0 && id == validId_;
        if (ok) {
            // Cleared before the address is opened, so the same info cannot launch twice.
            validId_ = 0;
            ++launches_;
            save();
            log::Info("services: review sheet (local stand-in), launch " + std::to_string(launches_));
            // The opener's result becomes the answer, but the launch is already counted and saved
            // even if opening fails.
            if (!settings_.reviewUrl.empty() && openUrl_) ok = openUrl_(settings_.reviewUrl);
        }
        if (done) done(ok);
    });
}

}  // namespace engine::services
