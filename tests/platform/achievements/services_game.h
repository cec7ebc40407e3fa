#pragma once
// The real game booted headless into a scene, in a given data folder with a
// given cloud folder: one device of a player. Two of them in turn, sharing
// the cloud folder, are two devices of one player.
#include <memory>
#include <string>

#include "app/host/game_host.h"
#include "core/hub/game_manager.h"
#include "engine/base/log.h"
#include "engine/services/services.h"
#include "ui/messages/message_popup_controller.h"

namespace platform::achievements::test {

class Device {
public:
    Device(const std::string& scene, const std::string& dataDir, const std::string& cloudDir, bool signInFails = false) {
        engine::log::SetStderrEnabled(false);
        app::HostOptions o;
        o.headless = true;
        o.gameData = "data";
        o.dataDir = dataDir;
        o.cloudDir = cloudDir;
        o.scene = scene;
        o.signInFails = signInFails;
        o.frameTime = 1.0 / 60;
        host_ = std::make_unique<app::GameHost>(o);
        booted_ = host_->Boot();
    }
    bool Booted() const { return booted_; }
    void Step(int frames = 1) { host_->Steps(frames); }
    engine::services::Services& Services() { return *engine::services::Services::Current(); }
    ui::messages::MessagePopupController* Popup() {
        auto* game = core::hub::GameManager::Instance();
        return game ? dynamic_cast<ui::messages::MessagePopupController*>(game->GetCurrentPopup()) : nullptr;
    }
    std::string PopupName() {
        auto* popup = Popup();
        return popup ? popup->gameObject()->name() : std::string();
    }

private:
    std::unique_ptr<app::GameHost> host_;
    bool booted_ = false;
};

}  // namespace platform::achievements::test
