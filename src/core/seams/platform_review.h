#pragma once
// Seams provided by platform/review.
//   ReviewRequester  implemented by ReviewSingletone; called by the review popup.
#include "core/base/seam.h"

namespace core::seams {

// The in-app review: whether the review sheet can be launched now, and
// launching it (after which the game never asks again).
class ReviewRequester {
public:
    virtual ~ReviewRequester() = default;
    virtual bool IsReady() const = 0;
    virtual void Review() = 0;
};

}  // namespace core::seams

SPROUT_SEAM(ReviewRequester, "platform/review", "ReviewSingletone")
