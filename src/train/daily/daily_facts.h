#pragma once
// What the daily interface asks of the train manager about the day: one
// place, so the interface's components never reach into its fields.
#include <string>

namespace train::run {
class DailyStatusLine;
}

namespace train::daily {

// The day's information (date and board name) was obtained by this start's fetch.
bool DayInformationDownloaded();
// A contest runs on today's board.
bool ContestToday();
// Month + "/" + day of the day, or empty without the day's information.
std::string DayDate();
// Connects the status line to the train manager (nothing without one).
void ConnectStatusLine(train::run::DailyStatusLine* line);

}  // namespace train::daily
