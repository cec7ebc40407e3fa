#pragma once
// The options' screen settings on the real window: desktop full screen, the
// display's modes, the chosen mode applied. The choice is kept in the
// preferences and applied again when the next run opens its window.
#include "engine/render/backend.h"
#include "ui/options/screen_settings.h"

namespace app {

class WindowScreen final : public ui::options::ScreenSettings {
public:
    explicit WindowScreen(engine::render::WindowBackend& window) : window_(window) {}

    bool IsFullscreen() const override;
    void SetFullscreen(bool fullscreen) override;
    std::vector<ui::options::DisplayMode> Modes() const override;
    ui::options::DisplayMode Current() const override;
    void SetMode(const ui::options::DisplayMode& mode, bool borderlessFullscreen) override;

    // What the preferences keep from an earlier run, applied to the window.
    void RestoreFromPrefs();

private:
    void Keep() const;
    engine::render::WindowBackend& window_;
};

}  // namespace app
