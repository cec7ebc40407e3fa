#pragma once
// IReview: what the review requester needs of a platform's review sheet
// (IsReady, Review) — the very interface the review popup reaches through
// the ReviewRequester seam, so one definition serves both.
#include "core/seams/platform_review.h"

namespace platform::review {

using IReview = core::seams::ReviewRequester;

}  // namespace platform::review
