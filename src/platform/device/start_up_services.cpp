/*
 * Holds the shared start-up services. The analytics and social objects are each built on first use
 * and the same one is returned afterwards.
 */
#include "platform/device/start_up_services.h"

namespace platform::device {

namespace {
ConsentService* g_consent = nullptr;
}

ConsentService* TrackingConsent() { return g_consent; }
void PlugTrackingConsent(ConsentService* consent) { g_consent = consent; }

void LocalSocial::Init(std::function<void()> completion, std::function<void(bool)> visibility) {
    visibilityStep = std::move(visibility);
    // Set before completion runs, because the completion handler asks IsInitialized.
    initialized = !failInit;
    if (completion) completion();
}

LocalAnalytics& Analytics() {
    static LocalAnalytics analytics;
    return analytics;
}

LocalSocial& Social() {
    static LocalSocial social;
    return social;
}

}  // namespace platform::device
