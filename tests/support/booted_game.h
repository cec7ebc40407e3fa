#pragma once
// The real game booted headless into a scene (the managers' scene first, as
// the game host does), in a fresh player-data folder, with scripted input:
// for tests that need the scenes as they ship (popup spawner, prompts, HUD).
#include <gtest/gtest.h>

#include <initializer_list>
#include <memory>
#include <string>

#include "app/host/game_host.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/input/replay_format.h"
#include "temp_dir.h"

namespace test_support {

class BootedGame {
public:
    explicit BootedGame(std::string scene = "Main") {
        engine::log::SetStderrEnabled(false);
        app::HostOptions o;
        o.headless = true;
        o.gameData = "data";
        o.dataDir = dir_.Path();
        o.scene = std::move(scene);
        o.frameTime = 1.0 / 60;
        host_ = std::make_unique<app::GameHost>(o);
        booted_ = host_->Boot();
    }
    ~BootedGame() { host_.reset(); }

    bool Booted() const { return booted_; }
    app::GameHost& host() { return *host_; }
    engine::Runtime& runtime() { return host_->runtime(); }

    void Step(int frames = 1) { host_->Steps(frames); }
    // One frame in which these replay events ("key down Z", "pad 0 added") happen.
    void Events(std::initializer_list<const char*> events) {
        std::string text;
        const std::string frame = std::to_string(runtime().frameCount() + 1);
        for (const char* e : events) text += frame + " " + e + "\n";
        host_->input().PlayScript(engine::input::ParseReplay(text, "test"));
        Step();
    }
    // Down in one frame, up in the next.
    void Press(const std::string& key) {
        Events({("key down " + key).c_str()});
        Events({("key up " + key).c_str()});
    }

private:
    TempDir dir_;
    std::unique_ptr<app::GameHost> host_;
    bool booted_ = false;
};

}  // namespace test_support
