/*
 * Each function looks up the train manager afresh on every call, so callers hold no pointer to it
 * and get false, an empty string or no effect while none exists.
 */
#include "train/daily/daily_facts.h"

#include "train/run/train_manager.h"

namespace train::daily {

bool DayInformationDownloaded() {
    const train::run::TrainManager* train = train::run::TrainManager::Instance();
    return train && train->HasDownloadedDailyV2Information();
}

bool ContestToday() {
    const train::run::TrainManager* train = train::run::TrainManager::Instance();
    return train && train->IsContestToday();
}

std::string DayDate() {
    const train::run::TrainManager* train = train::run::TrainManager::Instance();
    return train ? train->GetDate() : std::string();
}

void ConnectStatusLine(train::run::DailyStatusLine* line) {
    if (train::run::TrainManager* train = train::run::TrainManager::Instance()) train->ConnectDailyStatusController(line);
}

}  // namespace train::daily
