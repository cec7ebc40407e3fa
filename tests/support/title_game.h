#pragma once
// The real game booted headless into a scene from a prepared player-data
// folder: a save that holds the given flags and, when asked, the preference
// "watched_credits". For the title, the story page and the credits, which
// read the save and preferences as they start.
#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "app/host/game_host.h"
#include "core/seams/core_maps.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/input/replay_format.h"
#include "engine/runtime/runtime.h"
#include "temp_dir.h"

namespace test_support {

struct TitleSave {
    std::vector<std::string> flags;  // booleans stored as true ("saved", "completed", ...)
    bool watchedCredits = false;
};

class TitleGame {
public:
    TitleGame(const std::string& scene, const TitleSave& save) {
        engine::log::SetStderrEnabled(false);
        if (save.watchedCredits) std::ofstream(dir_.File("prefs.json")) << R"({"watched_credits": {"int": 1}})";
        app::HostOptions o;
        o.headless = true;
        o.gameData = "data";
        o.dataDir = dir_.Path();
        o.scene = scene;
        o.frameTime = 1.0 / 60;
        if (!save.flags.empty()) {
            std::string text = "version 1\ncount 0\nbools " + std::to_string(save.flags.size()) + "\n";
            for (const std::string& f : save.flags) text += "bool \"" + f + "\" True\n";
            text += "ints 0\nfloats 0\nstrings 0\n";
            o.saveText = saveDir_.File("save.txt");  // outside the data folder, which must hold no save yet
            std::ofstream(o.saveText) << text;
        }
        host_ = std::make_unique<app::GameHost>(o);
        booted_ = host_->Boot();
    }
    ~TitleGame() { host_.reset(); }

    bool Booted() const { return booted_; }
    engine::Runtime& runtime() { return host_->runtime(); }
    void Step(int frames = 1) { host_->Steps(frames); }
    void Press(const std::string& key) {
        Script(std::to_string(runtime().frameCount() + 1) + " key down " + key + "\n");
        Step();
        Script(std::to_string(runtime().frameCount() + 1) + " key up " + key + "\n");
        Step();
    }
    // One frame in which these replay events ("pad 0 added", "key down Z") happen.
    void Events(const std::vector<std::string>& events) {
        std::string text;
        for (const std::string& e : events) text += std::to_string(runtime().frameCount() + 1) + " " + e + "\n";
        Script(text);
        Step();
    }
    // Steps until no scene change is under way and `scene` is loaded (at most `frames`).
    bool WaitFor(const std::string& scene, int frames = 600) {
        for (int i = 0; i < frames; ++i) {
            if (!core::seams::IsSceneLoading() && runtime().FindScene(scene) && !runtime().FindScene("Loading")) return true;
            Step();
        }
        return false;
    }

private:
    void Script(const std::string& text) { host_->input().PlayScript(engine::input::ParseReplay(text, "test")); }
    TempDir dir_, saveDir_;
    std::unique_ptr<app::GameHost> host_;
    bool booted_ = false;
};

}  // namespace test_support
