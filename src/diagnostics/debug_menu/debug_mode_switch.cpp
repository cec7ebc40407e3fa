/*
 * Decides whether debug mode is on, with the command-line flag taking precedence over the scene's
 * switch.
 */
#include "diagnostics/debug_menu/debug_mode_switch.h"

#include "diagnostics/logging/debug_plus.h"

namespace diagnostics::debug_menu {

SPROUT_REGISTER_COMPONENT(DebugModeSwitch, engine::Component)

void DebugModeSwitch::Awake() {
    // A switch that fails to register as the singleton stops here, before logging.
    if (!RegisterSingleton()) return;
    if (IsDebugMode()) logging::DebugPlus::Log("debug mode is on", logging::LogTypeGame::Gameplay, this);
}

bool DebugModeSwitch::IsDebugMode() {
    if (commandLine_) return true;
    const DebugModeSwitch* sw = Instance();
    return sw && sw->debugMode;
}

}  // namespace diagnostics::debug_menu
