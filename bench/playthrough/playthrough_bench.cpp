// The game as a whole process, the way a player or the CI starts it:
// - every golden replay under tests/fixtures/replays/ played by
//   `sprout --headless --replay FILE --state`, reported as game time per second
//   of wall time ("x_realtime"; goal at least 300) with the process's peak
//   memory ("max_rss_mb"), and all of them one after the other (BM_AllReplays:
//   their game time over their summed wall time, and the slowest one's multiple);
// - the peak memory of the headless game over the longest replay (goal under
//   64 MB) and of the windowed game drawing a few hundred frames of Main on an
//   offscreen video driver (goal under 150 MB).
// Peak memory is the child's ru_maxrss from wait4. Run from the worktree's root.
#include <benchmark/benchmark.h>
#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "app/host/replay_header.h"

namespace {

namespace fs = std::filesystem;

constexpr const char* kReplays = "tests/fixtures/replays";

std::string SproutBinary() {
    return (fs::read_symlink("/proc/self/exe").parent_path() / "../../src/app/sprout").lexically_normal().string();
}

struct Outcome {
    bool ok = false;
    std::string error;
    double seconds = 0;
    double maxRssMb = 0;
};

std::string LastLine(const fs::path& file) {
    std::ifstream in(file);
    std::string line, last;
    while (std::getline(in, line))
        if (!line.empty()) last = line;
    return last;
}

// Runs sprout with `args` and the given video driver in a fresh data folder;
// its output goes to a file in that folder so a failure can name its last line.
Outcome RunSprout(std::vector<std::string> args, const char* videoDriver) {
    Outcome out;
    const fs::path dir = fs::temp_directory_path() / ("sprout-bench-playthrough-" + std::to_string(::getpid()));
    std::error_code ec;
    fs::remove_all(dir, ec);
    fs::create_directories(dir, ec);
    const fs::path log = dir / "output.txt";
    args.insert(args.end(), {"--data-dir", (dir / "player").string()});
    const std::string binary = SproutBinary();
    std::vector<char*> argv;
    argv.push_back(const_cast<char*>(binary.c_str()));
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = ::fork();
    if (pid < 0) {
        out.error = "fork failed";
        return out;
    }
    if (pid == 0) {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        ::setenv("SDL_VIDEODRIVER", videoDriver, 1);
        const int fd = ::open(log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        if (fd >= 0) {
            ::dup2(fd, 1);
            ::dup2(fd, 2);
        }
        ::execv(binary.c_str(), argv.data());
        ::_exit(127);
    }
    int status = 0;
    rusage usage{};
    if (::wait4(pid, &status, 0, &usage) != pid) {
        out.error = "wait4 failed";
        return out;
    }
    out.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    out.maxRssMb = static_cast<double>(usage.ru_maxrss) / 1024.0;  // kilobytes on Linux
    out.ok = WIFEXITED(status) && WEXITSTATUS(status) == 0;
    if (!out.ok) out.error = binary + " exited with " + std::to_string(WIFEXITED(status) ? WEXITSTATUS(status) : -1) + ": " + LastLine(log);
    fs::remove_all(dir, ec);
    return out;
}

// The replay's --frames, from its "# run:" line; 0 without one.
int ReplayFrames(const std::string& file) {
    app::ReplayHeader header;
    std::string error;
    if (!app::ReadReplayHeader(file, header, error)) return 0;
    for (size_t i = 0; i + 1 < header.runArgs.size(); ++i)
        if (header.runArgs[i] == "--frames") return std::atoi(header.runArgs[i + 1].c_str());
    return 0;
}

void PlayReplay(benchmark::State& state, const std::string& file, int frames) {
    Outcome last;
    double worstRss = 0, wall = 0;
    for (auto _ : state) {
        last = RunSprout({"--headless", "--replay", file, "--state"}, "dummy");
        if (!last.ok) {
            state.SkipWithError(last.error.c_str());
            return;
        }
        worstRss = std::max(worstRss, last.maxRssMb);
        wall += last.seconds;
        state.SetIterationTime(last.seconds);
    }
    state.counters["frames"] = frames;
    // Game time over wall time, over all the iterations.
    if (wall > 0) state.counters["x_realtime"] = frames / 60.0 * static_cast<double>(state.iterations()) / wall;
    state.counters["max_rss_mb"] = worstRss;
}

// Every replay once an iteration, one process each: the game time of them all
// over their summed wall time, and the slowest replay's own multiple.
void PlayAll(benchmark::State& state, const std::vector<std::pair<std::string, int>>& replays) {
    double wall = 0, slowest = 0, worstRss = 0;
    long frames = 0;
    for (auto _ : state) {
        double iteration = 0;
        for (const auto& [file, n] : replays) {
            const Outcome o = RunSprout({"--headless", "--replay", file, "--state"}, "dummy");
            if (!o.ok) {
                state.SkipWithError(o.error.c_str());
                return;
            }
            iteration += o.seconds;
            frames += n;
            worstRss = std::max(worstRss, o.maxRssMb);
            const double x = n / 60.0 / o.seconds;
            if (slowest == 0 || x < slowest) slowest = x;
        }
        wall += iteration;
        state.SetIterationTime(iteration);
    }
    state.counters["replays"] = static_cast<double>(replays.size());
    if (wall > 0) state.counters["x_realtime"] = frames / 60.0 / wall;
    state.counters["slowest_x_realtime"] = slowest;
    state.counters["max_rss_mb"] = worstRss;
}

// The most memory one run of sprout with `args` held, over the iterations.
void PeakMemory(benchmark::State& state, const std::vector<std::string>& args, const char* videoDriver, double goalMb) {
    double worst = 0;
    for (auto _ : state) {
        const Outcome o = RunSprout(args, videoDriver);
        if (!o.ok) {
            state.SkipWithError(o.error.c_str());
            return;
        }
        worst = std::max(worst, o.maxRssMb);
        state.SetIterationTime(o.seconds);
    }
    state.counters["max_rss_mb"] = worst;
    state.counters["goal_mb"] = goalMb;
}

// The windowed game (no --headless): a window, a renderer, the atlas and the
// fonts, drawing every frame. "offscreen" draws without a display.
void BM_WindowedPeakMemory(benchmark::State& state) {
    PeakMemory(state, {"--scene", "Main", "--seed", "7", "--frames", "400"}, "offscreen", 150);
}

// One benchmark a replay, found when the program starts, so a new replay is
// measured without touching this file.
const bool kRegistered = [] {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& e : fs::directory_iterator(kReplays, ec))
        if (e.path().extension() == ".txt") files.push_back(e.path().string());
    std::sort(files.begin(), files.end());
    std::string longest;
    int longestFrames = 0;
    std::vector<std::pair<std::string, int>> all;
    for (const auto& file : files) {
        const int frames = ReplayFrames(file);
        if (frames <= 0) continue;
        all.emplace_back(file, frames);
        if (frames > longestFrames) {
            longestFrames = frames;
            longest = file;
        }
        benchmark::RegisterBenchmark(("BM_Replay/" + fs::path(file).stem().string()).c_str(),
                                     [file, frames](benchmark::State& s) { PlayReplay(s, file, frames); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(3);
    }
    if (!all.empty())
        benchmark::RegisterBenchmark("BM_AllReplays", [all](benchmark::State& s) { PlayAll(s, all); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    if (!longest.empty())
        benchmark::RegisterBenchmark(("BM_HeadlessPeakMemory/" + fs::path(longest).stem().string()).c_str(),
                                     [longest](benchmark::State& s) { PeakMemory(s, {"--headless", "--replay", longest}, "dummy", 64); })
            ->UseManualTime()
            ->Unit(benchmark::kMillisecond)
            ->Iterations(1);
    benchmark::RegisterBenchmark("BM_WindowedPeakMemory", BM_WindowedPeakMemory)
        ->UseManualTime()
        ->Unit(benchmark::kMillisecond)
        ->Iterations(1);
    return true;
}();

}  // namespace
