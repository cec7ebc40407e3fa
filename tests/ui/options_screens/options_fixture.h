#pragma once
// The real game booted headless (Main, or the title's Menu) over a player-data
// folder that outlives the game, so a second boot reads what the first kept;
// and helpers to open the options popup and find its controls by name.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/host/game_host.h"
#include "core/hub/game_manager.h"
#include "engine/base/log.h"
#include "engine/input/input_system.h"
#include "engine/input/replay_format.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "temp_dir.h"
#include "ui/options_screens/options_popup_controller.h"
#include "ui/options_screens/options_selector_controller.h"
#include "ui/pause/pause_controller.h"
#include "ui/title/menu_controller.h"

namespace ui::options_screens::test {

class Game {
public:
    Game(const std::string& dataDir, const std::string& scene) {
        engine::log::SetStderrEnabled(false);
        app::HostOptions o;
        o.headless = true;
        o.gameData = "data";
        o.dataDir = dataDir;
        o.scene = scene;
        o.frameTime = 1.0 / 60;
        host_ = std::make_unique<app::GameHost>(o);
        booted_ = host_->Boot();
    }
    bool Booted() const { return booted_; }
    void Step(int frames = 1) { host_->Steps(frames); }
    // One frame in which these replay events happen ("key down Z", "pad 0 added").
    void Events(std::initializer_list<std::string> events) {
        std::string text;
        const std::string frame = std::to_string(host_->runtime().frameCount() + 1);
        for (const std::string& e : events) text += frame + " " + e + "\n";
        host_->input().PlayScript(engine::input::ParseReplay(text, "test"));
        Step();
    }
    void Press(const std::string& key) {
        Events({"key down " + key});
        Events({"key up " + key});
    }

    template <class T>
    static T* FindRoot(const char* scene, const char* root) {
        engine::Scene* s = engine::SceneManager::GetSceneByName(scene);
        if (!s) return nullptr;
        for (engine::GameObject* r : s->roots())
            if (r->name() == root) return r->GetComponent<T>();
        return nullptr;
    }
    static OptionsPopupController* Popup() {
        auto* gm = core::hub::GameManager::Instance();
        return gm ? dynamic_cast<OptionsPopupController*>(gm->GetCurrentPopup()) : nullptr;
    }
    // A control of the open popup by its object's name ("Master", "KeyInteract").
    static engine::GameObject* Control(const std::string& name) {
        OptionsPopupController* popup = Popup();
        if (!popup) return nullptr;
        for (const Panel& panel : popup->panels)
            for (const PanelButton& b : panel.Buttons)
                if (engine::GameObject* o = b.ButtonObject.Get(); o && o->name() == name) return o;
        return nullptr;
    }
    // The selector, its panel shown first (a control sets itself up the
    // first time its panel shows it).
    OptionsSelectorController* Selector(const std::string& name) {
        OptionsPopupController* popup = Popup();
        if (!popup) return nullptr;
        for (const Panel& panel : popup->panels)
            for (const PanelButton& b : panel.Buttons)
                if (engine::GameObject* o = b.ButtonObject.Get(); o && o->name() == name) {
                    if (popup->CurrentPanel() != &panel) {
                        popup->DisplayPanel(panel.Name);
                        Step();
                    }
                    return o->GetComponent<OptionsSelectorController>();
                }
        return nullptr;
    }

    // Main: pause, then the pause menu's Options.
    OptionsPopupController* OpenFromPause() {
        Press("Return");
        Step();
        auto* pause = FindRoot<ui::pause::PauseController>("Main", "PauseMenu");
        if (!pause) return nullptr;
        pause->Options();
        Step(2);
        return Popup();
    }

private:
    std::unique_ptr<app::GameHost> host_;
    bool booted_ = false;
};

}  // namespace ui::options_screens::test
