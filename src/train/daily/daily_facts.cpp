#include "train/daily/daily_facts.h"

namespace train::daily {

// TEMPORARY until the train manager's daily operations arrive.
bool DayInformationDownloaded() { return false; }
bool ContestToday() { return false; }
std::string DayDate() { return {}; }
void ConnectStatusLine(train::run::DailyStatusLine*) {}

}  // namespace train::daily
