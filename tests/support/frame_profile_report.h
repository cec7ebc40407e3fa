#pragma once
// The per-phase frame profile of a gameplay benchmark. With SPROUT_PROFILE=1
// in the environment the benchmark's runtime times the phases of the frames
// it measures, and the program prints one table a benchmark when it ends
// (from the last run of each, the run Google Benchmark reports). Without it
// nothing is timed: the frames run exactly as unprofiled ones.
//
//   test_support::FrameProfileReport profile("BM_CombatFrame");
//   profile.Begin(runtime);  // after the warm-up
//   for (auto _ : state) ...
//   profile.End(runtime);    // several Begin/End pairs add up (a runtime each run)
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/runtime/frame_profile.h"
#include "engine/runtime/runtime.h"

namespace test_support {

class FrameProfileReport {
public:
    explicit FrameProfileReport(std::string name) : name_(std::move(name)) {}
    ~FrameProfileReport() {
        if (Enabled() && profile_.frames) Tables().Keep(name_, profile_);
    }
    FrameProfileReport(const FrameProfileReport&) = delete;
    FrameProfileReport& operator=(const FrameProfileReport&) = delete;

    static bool Enabled() {
        static const bool on = [] {
            const char* v = std::getenv("SPROUT_PROFILE");
            return v && *v && std::string_view(v) != "0";
        }();
        return on;
    }
    void Begin(engine::Runtime& runtime) {
        if (!Enabled()) return;
        runtime.ResetProfile();
        runtime.SetProfiling(true);
    }
    void End(engine::Runtime& runtime) {
        if (!Enabled()) return;
        runtime.SetProfiling(false);
        profile_.Add(runtime.profile());
        runtime.ResetProfile();
    }

private:
    // The last profile of each benchmark, printed as the program ends.
    struct Printed {
        std::vector<std::pair<std::string, engine::FrameProfile>> tables;
        void Keep(const std::string& name, const engine::FrameProfile& p) {
            for (auto& [n, kept] : tables)
                if (n == name) {
                    kept = p;
                    return;
                }
            tables.emplace_back(name, p);
        }
        ~Printed() {
            for (const auto& [name, p] : tables) {
                std::printf("\nframe profile of %s\n", name.c_str());
                p.Print(stdout);
            }
            std::fflush(stdout);
        }
    };
    static Printed& Tables() {
        static Printed printed;
        return printed;
    }

    std::string name_;
    engine::FrameProfile profile_;
};

}  // namespace test_support
