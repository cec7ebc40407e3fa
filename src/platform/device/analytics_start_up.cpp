/*
 * Asks the shared analytics object at Awake whether its dependencies are available. If they are,
 * the default app is kept; if not, the service is left untouched. Either way one log line tells
 * which branch ran.
 */
#include "platform/device/analytics_start_up.h"

#include "diagnostics/logging/debug_plus.h"
#include "platform/device/start_up_services.h"

namespace platform::device {

SPROUT_REGISTER_COMPONENT(AnalyticsStartUp, engine::Component)

void AnalyticsStartUp::Awake() {
    using diagnostics::logging::DebugPlus;
    using diagnostics::logging::LogTypeGame;
    LocalAnalytics& analytics = Analytics();
    if (analytics.CheckDependencies() == LocalAnalytics::Dependencies::Available) {
        DebugPlus::Log("Analytics connected", LogTypeGame::System);
        analytics.KeepDefaultApp();
    } else {
        DebugPlus::Log("Analytics dependencies missing", LogTypeGame::Gameplay);
    }
}

}  // namespace platform::device
