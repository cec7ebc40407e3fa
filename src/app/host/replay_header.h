#pragma once
// A replay names its own run in its leading comment lines:
//   # run: --scene Main --seed 7 --frames 2300
//   # save: start.save.txt
// `--run` options are those the replay was recorded with; `save:` is a save
// text (the `sprout save dump` form) beside the replay that the run starts
// from when the data folder has no save yet. `sprout --replay FILE` plays the
// file with those options; options given on the command line win.
#include <string>
#include <vector>

#include "app/host/options.h"

namespace app {

struct ReplayHeader {
    std::vector<std::string> runArgs;  // the words of "# run:", empty without one
    std::string saveText;              // path of "# save:", resolved against the replay's folder; "" without one
};

// Reads the header of a replay file. False (with `error`) when the file cannot
// be read or its run options cannot be split into words.
bool ReadReplayHeader(const std::string& replayFile, ReplayHeader& out, std::string& error);

// `options` was parsed from `args` and names a replay (`replayFile`): parses
// the replay's run options, then `args` again on top, so the command line
// wins; plays the replay as the input file and takes its save text.
bool ApplyReplayHeader(const std::vector<std::string>& args, HostOptions& options, std::string& error);

}  // namespace app
