#pragma once
// The daily run's status line as the train manager sees it: the interface
// that shows a status term connects itself here, so the manager needs to know
// nothing of the interface module.
#include <string>

namespace train::run {

class DailyStatusLine {
public:
    virtual ~DailyStatusLine() = default;
    // Shows the term's translation at once and starts its lifetime.
    virtual void DisplayStatus(const std::string& statusTerm) = 0;
};

}  // namespace train::run
