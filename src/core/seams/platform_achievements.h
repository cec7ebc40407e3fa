#pragma once
// Seams provided by platform/achievements.
//   AchievementReporter  implemented by Achievements; called by GameManager::UnlockAchievement.
#include <string>

#include "core/base/seam.h"

namespace core::seams {

// Achievement reports: game-side keys, mapped to the platform's identifiers
// by the implementation.
class AchievementReporter {
public:
    virtual ~AchievementReporter() = default;
    virtual void UnlockAchievement(const std::string& index) = 0;
};

}  // namespace core::seams

SPROUT_SEAM(AchievementReporter, "platform/achievements", "Achievements")
