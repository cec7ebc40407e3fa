#pragma once
// `sprout verify-run FILE`: plays a daily run's record (daily_record.h)
// headless, in a temporary data folder of its own, with the record's files,
// time steps, clock readings and outside answers, and compares the run's
// loop, car and kills when its score was posted with what the record claims.
// The same build on the same architecture reproduces a run exactly; a record
// of another build is refused before it is played.
#include <ostream>
#include <string>
#include <vector>

namespace app {

struct VerifyRunResult {
    enum class Outcome { Matches, Differs, Unreadable, OtherBuild };
    Outcome outcome = Outcome::Unreadable;
    int loop = 0, car = 0, kills = 0;  // what the replay reached
    std::string reason;                // why it does not match, when it does not
};

// Plays `file` over the game data `gameData`.
VerifyRunResult VerifyDailyRun(const std::string& file, const std::string& gameData);

// The command: `args` are the words after the program name ("verify-run",
// FILE, [--game-data DIR]). Prints "loop L car C kills K" and returns 0 when
// the run matches its claims, 1 when it does not, 2 on bad usage or an
// unreadable record, 3 for a record of another build.
int RunVerifyRun(const std::vector<std::string>& args, const std::string& argv0, std::ostream& out,
                 std::ostream& err);

}  // namespace app
