/*
 * Passes the options' display choices on to the window backend and mirrors the outcome in the
 * preferences. Both setters change the window first and then call Keep, which reads the state back
 * from the window, so what is stored is what the window reports rather than what was asked for.
 * RestoreFromPrefs goes the other way at startup and writes nothing back.
 */
#include "app/host/window_screen.h"

#include "engine/prefs/prefs.h"

namespace app {
namespace {

// These names are the stored format: after renaming one, values kept by an earlier run are no
// longer found.
constexpr const char* kFullscreenKey = "screen.fullscreen";
constexpr const char* kWidthKey = "screen.width";
constexpr const char* kHeightKey = "screen.height";
constexpr const char* kRefreshKey = "screen.refresh";

ui::options::DisplayMode ToOptions(const engine::render::WindowMode& m) { return {m.width, m.height, m.refreshRate}; }
engine::render::WindowMode ToWindow(const ui::options::DisplayMode& m) { return {m.width, m.height, m.refreshRate}; }

}  // namespace

bool WindowScreen::IsFullscreen() const { return window_.IsFullscreen(); }

void WindowScreen::SetFullscreen(bool fullscreen) {
    window_.SetFullscreen(fullscreen);
    Keep();
}

std::vector<ui::options::DisplayMode> WindowScreen::Modes() const {
    std::vector<ui::options::DisplayMode> out;
    for (const engine::render::WindowMode& m : window_.DisplayModes()) out.push_back(ToOptions(m));
    return out;
}

ui::options::DisplayMode WindowScreen::Current() const { return ToOptions(window_.CurrentMode()); }

void WindowScreen::SetMode(const ui::options::DisplayMode& mode, bool borderlessFullscreen) {
    window_.ApplyMode(ToWindow(mode), borderlessFullscreen);
    Keep();
}

void WindowScreen::Keep() const {
    using engine::Prefs;
    Prefs::SetInt(kFullscreenKey, window_.IsFullscreen() ? 1 : 0);
    const engine::render::WindowMode m = window_.CurrentMode();
    Prefs::SetInt(kWidthKey, m.width);
    Prefs::SetInt(kHeightKey, m.height);
    Prefs::SetInt(kRefreshKey, m.refreshRate);
}

void WindowScreen::RestoreFromPrefs() {
    using engine::Prefs;
    // Keep writes the four keys together, so this one stands for the whole set.
    if (!Prefs::HasKey(kFullscreenKey)) return;  // first run: the window as it opened
    const bool fullscreen = Prefs::GetInt(kFullscreenKey) != 0;
    const engine::render::WindowMode m{Prefs::GetInt(kWidthKey), Prefs::GetInt(kHeightKey), Prefs::GetInt(kRefreshKey)};
    // A size that is not positive is no usable mode, so only the full-screen flag is applied: 1920
    // by 0 goes to the else branch. The refresh rate is passed on unchecked.
    if (m.width > 0 && m.height > 0) window_.ApplyMode(m, fullscreen);
    else window_.SetFullscreen(fullscreen);
}

}  // namespace app
