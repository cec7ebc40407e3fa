/*
 * Carries out the application's requests through SDL: opening web addresses and keeping the screen
 * awake. The screen setting is stored at once but reaches SDL only when video is up, so Poll must
 * keep being called until it has been applied.
 */
#include "engine/services/application.h"

#include <SDL.h>

#include "engine/base/log.h"
#include "engine/net/url.h"

namespace engine::services {

LocalApplication::LocalApplication(LocalApplicationSettings settings) : settings_(std::move(settings)) {}

bool LocalApplication::OpenUrl(const std::string& url) {
    std::string why;
    if (!net::IsWebUrl(url, &why)) {
        log::Warning("services: refused to open \"" + url + "\": " + why);
        return false;
    }
    // Recorded once the address passes the check, even if no browser is launched or the launch
    // fails.
    lastOpenedUrl_ = url;
    if (!settings_.launchBrowser) {
        log::Info("services: would open " + url);
        return true;
    }
    if (SDL_OpenURL(url.c_str()) != 0) {
        log::Warning("services: cannot open " + url + ": " + SDL_GetError());
        return false;
    }
    return true;
}

void LocalApplication::SetScreenNeverSleeps(bool neverSleeps) {
    if (neverSleeps == neverSleeps_) return;
    neverSleeps_ = neverSleeps;
    // Marks the new value as pending, so Poll retries if SDL cannot take it yet.
    sleepApplied_ = false;
    applyScreenSleep();
}

void LocalApplication::Poll() {
    if (!sleepApplied_) applyScreenSleep();
}

void LocalApplication::applyScreenSleep() {
    // SDL only honours this with its video up; until then Poll tries again.
    if (!SDL_WasInit(SDL_INIT_VIDEO)) return;
    if (neverSleeps_) {
        SDL_DisableScreenSaver();
    } else {
        SDL_EnableScreenSaver();
    }
    sleepApplied_ = true;
}

}  // namespace engine::services
