#pragma once
// DebugModeSwitch: the developer's switch for debug mode, a setting of the
// managers' scene ("debugMode"). Debug mode is on while that switch is set or
// the game was started with --debug; nothing else turns it on. In particular
// neither the save file nor the device preferences are consulted, so a player
// cannot reach the cheats by editing either.
#include "core/base/singleton.h"
#include "engine/object/field_traits.h"

namespace diagnostics::debug_menu {

class DebugModeSwitch : public core::base::Singleton<DebugModeSwitch> {
    SPROUT_COMPONENT(DebugModeSwitch)
public:
    bool debugMode = false;

    void Awake() override;

    // The switch of the managers' scene, or the command line's --debug.
    static bool IsDebugMode();
    // Set by the host from --debug.
    static void SetFromCommandLine(bool on) { commandLine_ = on; }
    static bool FromCommandLine() { return commandLine_; }

    static void Describe(engine::TypeBuilder<DebugModeSwitch>& t) { t.Field("debugMode", &DebugModeSwitch::debugMode); }

private:
    static inline bool commandLine_ = false;
};

}  // namespace diagnostics::debug_menu
