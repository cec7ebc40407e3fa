#pragma once
// The record of a daily run: a replay of the whole session in which the run
// was played, from the game's start to the moment its score was posted,
// with everything needed to play it again exactly (docs/daily.md):
//
//   # sprout input v1
//   # sprout daily run v1
//   # run: --scene Main --seed 7
//   # daily: board DAILY_2026_12_1 seed 1212026
//   # build: version 0.9.0 arch x86_64 platform steam
//   # claim: loop 0 car 2 kills 5
//   #dt 0.016666666666666666 1200          every frame's time step, run-length
//   #ext 140 platform steam                 an answer of the world outside
//   #clock 1 638000000000000000             a reading of the wall clock
//   #file data.dat                          a file of the data folder at the start
//   #| %00%01...                            its bytes, escaped, in lines of <= 1 KiB
//   10 key down Z                           the input events, as any replay
//
// Every line but the events is a comment to the replay reader, so the file
// is also a plain replay.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace app {

struct DailyRecord {
    struct Answer {
        std::uint64_t frame = 0;
        std::string key;    // platform, connected, offline, board, static:KEY, time
        std::string value;  // any text (escaped on write)
    };
    struct File {
        std::string name;   // inside the data folder ("data.dat", "prefs.json", "cloud/NAME")
        std::string bytes;
    };

    std::vector<std::string> runArgs;  // the boot options that shape the run
    std::string board;
    std::int32_t seed = 0;
    std::string version, arch, platform;
    int loop = 0, car = 0, kills = 0;  // what the record claims
    std::vector<std::pair<double, std::uint64_t>> frameTimes;  // (dt, frames in a row)
    std::vector<Answer> answers;
    std::vector<std::pair<std::uint64_t, std::uint64_t>> clock;  // (frame, ticks)
    std::vector<File> files;
    std::string events;  // the replay's event lines

    std::uint64_t FrameCount() const;
};

// This build's identity as a record names it.
std::string BuildVersion();
std::string BuildArch();

// Escapes every byte outside printable ASCII (and '%', and the space) as %XX.
std::string EscapeRecordText(std::string_view bytes);
bool UnescapeRecordText(std::string_view text, std::string& out);

std::string WriteDailyRecord(const DailyRecord& record);
// False (with `error`) when the text is not a daily record.
bool ReadDailyRecord(std::string_view text, DailyRecord& out, std::string& error);

}  // namespace app
