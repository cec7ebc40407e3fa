/*
 * Copies the configured threshold into DebugPlus in Awake, once this instance registers as the
 * singleton, and again in Start.
 */
#include "diagnostics/logging/debug_plus_manager.h"

namespace diagnostics::logging {

SPROUT_REGISTER_COMPONENT(DebugPlusManager, engine::Component)

void DebugPlusManager::Awake() {
    if (!RegisterSingleton()) return;
    DebugPlus::SetLogType(debugLogType);
}

void DebugPlusManager::Start() { DebugPlus::SetLogType(debugLogType); }

}  // namespace diagnostics::logging
