/*
 * Gathers facts about the device in layers, later ones winning: the fallback values, then what SDL
 * reports, then the window size. Refresh rebuilds the whole set, while SetScreenSize updates only
 * the size and the safe area that may follow it.
 */
#include "engine/services/device.h"

#include <SDL.h>

namespace engine::services {
namespace {

ScreenOrientation fromSdl(SDL_DisplayOrientation o, int width, int height) {
    switch (o) {
        case SDL_ORIENTATION_LANDSCAPE: return ScreenOrientation::LandscapeLeft;
        case SDL_ORIENTATION_LANDSCAPE_FLIPPED: return ScreenOrientation::LandscapeRight;
        case SDL_ORIENTATION_PORTRAIT: return ScreenOrientation::Portrait;
        case SDL_ORIENTATION_PORTRAIT_FLIPPED: return ScreenOrientation::PortraitUpsideDown;
        // With no orientation reported, the shape decides: 1080x1920 is Portrait, and a square
        // counts as LandscapeLeft.
        default: return width >= height ? ScreenOrientation::LandscapeLeft : ScreenOrientation::Portrait;
    }
}

}  // namespace

LocalDevice::LocalDevice(DeviceFacts fallback, bool askSystem)
    : fallback_(std::move(fallback)),
      askSystem_(askSystem),
      safeAreaFollowsScreen_(fallback_.safeArea.width <= 0 || fallback_.safeArea.height <= 0) {
    Refresh();
}

void LocalDevice::Refresh() {
    facts_ = fallback_;
    if (askSystem_) {
        // These two need no initialisation.
        if (int cpus = SDL_GetCPUCount(); cpus > 0) facts_.processorCount = cpus;
        if (int ram = SDL_GetSystemRAM(); ram > 0) facts_.systemMemoryMB = ram;
        // Only ever turns the flag on; finding no touch device leaves the fallback's answer.
        if (SDL_WasInit(SDL_INIT_EVENTS) && SDL_GetNumTouchDevices() > 0) facts_.touchScreen = true;
        if (SDL_WasInit(SDL_INIT_VIDEO) && SDL_GetNumVideoDisplays() > 0) {
            SDL_DisplayMode mode;
            if (SDL_GetCurrentDisplayMode(0, &mode) == 0 && mode.w > 0 && mode.h > 0) {
                facts_.screenWidth = mode.w;
                facts_.screenHeight = mode.h;
            }
            float ddpi = 0;
            if (SDL_GetDisplayDPI(0, &ddpi, nullptr, nullptr) == 0 && ddpi > 0) facts_.dpi = ddpi;
            // Uses the display's size, as the window size is applied only afterwards.
            facts_.orientation = fromSdl(SDL_GetDisplayOrientation(0), facts_.screenWidth, facts_.screenHeight);
        }
    }
    // The window, once known, is the screen the game draws on.
    if (windowWidth_ > 0) {
        facts_.screenWidth = windowWidth_;
        facts_.screenHeight = windowHeight_;
    }
    if (safeAreaFollowsScreen_) {
        facts_.safeArea = {0, 0, static_cast<float>(facts_.screenWidth), static_cast<float>(facts_.screenHeight)};
    }
}

void LocalDevice::SetScreenSize(int width, int height) {
    // Ignoring empty sizes keeps the last usable one.
    if (width <= 0 || height <= 0) return;
    // Remembered so that a later Refresh does not return to the display's size.
    windowWidth_ = width;
    windowHeight_ = height;
    facts_.screenWidth = width;
    facts_.screenHeight = height;
    if (safeAreaFollowsScreen_) facts_.safeArea = {0, 0, static_cast<float>(width), static_cast<float>(height)};
}

}  // namespace engine::services
