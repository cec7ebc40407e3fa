/*
 * Stores achievement progress locally and answers reports through a delayed queue. The constructor
 * loads earlier progress from a JSON file; ReportProgress queues an answer, and when the queue is
 * polled, record keeps the higher value and save rewrites the file. Progress therefore does not
 * change until that later Poll.
 */
#include "engine/services/achievements.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"
#include "engine/services/json_file.h"

namespace engine::services {
namespace {
constexpr const char* kWhat = "achievements";
}

LocalAchievements::LocalAchievements(LocalAchievementsSettings settings, std::function<bool()> isSignedIn,
                                     DeferredCalls* sharedAnswers)
    : settings_(std::move(settings)), isSignedIn_(std::move(isSignedIn)), answers_(sharedAnswers) {
    auto file = LoadJsonFile(settings_.filePath, kWhat);
    if (!file) return;
    auto it = file->find("progress");
    if (it == file->end() || !it->is_object()) return;
    for (const auto& [id, value] : it->items()) {
        // One bad entry is skipped and the rest still load; numbers outside the range are clamped,
        // so 130 becomes 100.
        if (value.is_number() && std::isfinite(value.get<double>())) {
            progress_[id] = std::clamp(value.get<double>(), 0.0, 100.0);
        } else {
            log::Warning(std::string(kWhat) + ": ignoring a bad entry for '" + id + "'");
        }
    }
}

void LocalAchievements::ReportProgress(const std::string& id, double progress, ReportCallback done) {
    // Sign-in and failReports are sampled when the report is made, so changing either before the
    // answer does not alter it.
    const bool signedIn = !isSignedIn_ || isSignedIn_();
    // The queued call holds a bare this, so the object must outlive its waiting answers, also in a
    // shared queue.
    answers_.After(settings_.answerDelayFrames, [this, id, progress, signedIn, fail = settings_.failReports,
                                                 done = std::move(done)] {
        const bool ok = signedIn && !fail && record(id, progress);
        if (done) done(ok);
    });
}

bool LocalAchievements::record(const std::string& id, double progress) {
    // Tested before clamping, because NaN would pass through clamp unchanged.
    if (id.empty() || !std::isfinite(progress)) return false;
    progress = std::clamp(progress, 0.0, 100.0);
    auto it = progress_.find(id);
    // With 60 stored, a report of 40 succeeds without a write.
    if (it != progress_.end() && it->second >= progress) return true;  // nothing new
    progress_[id] = progress;
    // Stays in memory either way, so a later report retries the write.
    return save();
}

bool LocalAchievements::save() const {
    nlohmann::json progress = nlohmann::json::object();
    for (const auto& [id, value] : progress_) progress[id] = value;
    return SaveJsonFile(settings_.filePath, {{"version", 1}, {"progress", progress}}, kWhat);
}

void LocalAchievements::ShowAchievementsUI() {
    if (showUI_) {
        showUI_();
        return;
    }
    log::Info("services: achievements screen (local stand-in): " + std::to_string(progress_.size()) + " recorded");
}

double LocalAchievements::Progress(std::string_view id) const {
    auto it = progress_.find(id);
    return it == progress_.end() ? 0.0 : it->second;
}

}  // namespace engine::services
