#pragma once
// Platform achievements: progress reports by platform identifier, and the
// platform's own achievements screen.
#include <functional>
#include <map>
#include <string>
#include <string_view>

#include "engine/services/deferred_calls.h"

namespace engine::services {

class AchievementsService {
public:
    using ReportCallback = std::function<void(bool ok)>;
    virtual ~AchievementsService() = default;
    // Progress 0..100 (100 unlocks). The answer comes in a later Poll; repeats
    // of an earlier report are accepted and change nothing.
    virtual void ReportProgress(const std::string& id, double progress, ReportCallback done) = 0;
    virtual void ShowAchievementsUI() = 0;
    virtual void Poll() = 0;
};

struct LocalAchievementsSettings {
    std::string filePath;  // JSON record in the data folder; "" keeps it in memory
    int answerDelayFrames = 1;
    bool failReports = false;  // every report answers false and records nothing
};

// Records the best progress per identifier in a JSON file, rewritten
// atomically when a report raises it. Reports fail while nobody is signed in.
class LocalAchievements final : public AchievementsService {
public:
    // `isSignedIn` empty: always signed in.
    explicit LocalAchievements(LocalAchievementsSettings settings = {}, std::function<bool()> isSignedIn = {},
                               DeferredCalls* sharedAnswers = nullptr);
    LocalAchievementsSettings& Settings() { return settings_; }

    void ReportProgress(const std::string& id, double progress, ReportCallback done) override;
    void ShowAchievementsUI() override;
    void Poll() override { answers_.Poll(); }

    // What the screen hook does instead of logging (for example, a debug panel).
    void SetShowUIHandler(std::function<void()> handler) { showUI_ = std::move(handler); }
    double Progress(std::string_view id) const;  // 0 when never reported
    bool IsUnlocked(std::string_view id) const { return Progress(id) >= 100.0; }
    const std::map<std::string, double, std::less<>>& All() const { return progress_; }

private:
    bool record(const std::string& id, double progress);
    bool save() const;

    LocalAchievementsSettings settings_;
    std::function<bool()> isSignedIn_;
    std::function<void()> showUI_;
    std::map<std::string, double, std::less<>> progress_;
    AnswerQueue answers_;
};

}  // namespace engine::services
