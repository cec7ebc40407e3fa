/*
 * Brings up the shared social service, or carries on at once if it is already running. Both paths
 * end in OnInitialized, which checks the outcome before activating the app. The callbacks are
 * static, so they do not depend on this component staying alive.
 */
#include "platform/device/social_start_up.h"

#include "diagnostics/logging/debug_plus.h"
#include "engine/time/time.h"
#include "platform/device/start_up_services.h"

namespace platform::device {

SPROUT_REGISTER_COMPONENT(SocialStartUp, engine::Component)

using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;

void SocialStartUp::Awake() {
    LocalSocial& social = Social();
    if (social.IsInitialized()) {
        DebugPlus::Log("Social service already initialised", LogTypeGame::System);
        OnInitialized();
        return;
    }
    social.Init(&SocialStartUp::OnInitialized, &SocialStartUp::OnVisibility);
}

void SocialStartUp::OnInitialized() {
    LocalSocial& social = Social();
    // Completion also runs after a failed start, so being called does not prove success.
    if (!social.IsInitialized()) {
        DebugPlus::Log("Social service failed to initialise", LogTypeGame::System);
        return;
    }
    DebugPlus::Log("Social service initialised", LogTypeGame::System);
    // Tracking for advertisers needs the player's consent.
    const ConsentService* consent = TrackingConsent();
    // The consent decision comes before activation and the first event; a missing consent service
    // leaves the flag unchanged.
    if (consent && consent->HasTrackingConsent()) social.advertiserTracking = true;
    social.ActivateApp();
    social.LogAppEvent("Start Game");
}

void SocialStartUp::OnVisibility(bool gameShown) { engine::Time::SetTimeScale(gameShown ? 1.0f : 0.0f); }

}  // namespace platform::device
