#pragma once
// The screen's own settings that the options offer: the full-screen flag and
// the display modes. The window backend plugs in the real screen; until then
// (and headless) a stand-in keeps the values in memory and offers no modes.
#include <string>
#include <vector>

namespace ui::options {

struct DisplayMode {
    int width = 0;
    int height = 0;
    int refreshRate = 0;  // Hz
    // The mode's standard text: "1920 x 1080 @ 60Hz".
    std::string ToString() const;
    bool operator==(const DisplayMode&) const = default;
};

class ScreenSettings {
public:
    virtual ~ScreenSettings() = default;
    virtual bool IsFullscreen() const = 0;
    virtual void SetFullscreen(bool fullscreen) = 0;
    // The modes the screen offers (may be none).
    virtual std::vector<DisplayMode> Modes() const = 0;
    // The current screen size and refresh rate.
    virtual DisplayMode Current() const = 0;
    // Switches to `mode`, in borderless full-screen window mode or windowed.
    virtual void SetMode(const DisplayMode& mode, bool borderlessFullscreen) = 0;

    // The screen in use: the one plugged in, else the in-memory stand-in.
    static ScreenSettings& Active();
    // Not owned; null goes back to the stand-in.
    static void Plug(ScreenSettings* screen);
};

// The stand-in: remembers what it is told.
class MemoryScreenSettings : public ScreenSettings {
public:
    bool fullscreen = false;
    std::vector<DisplayMode> modes;
    DisplayMode current{1920, 1080, 60};

    bool IsFullscreen() const override { return fullscreen; }
    void SetFullscreen(bool value) override { fullscreen = value; }
    std::vector<DisplayMode> Modes() const override { return modes; }
    DisplayMode Current() const override { return current; }
    void SetMode(const DisplayMode& mode, bool borderlessFullscreen) override {
        current = mode;
        fullscreen = borderlessFullscreen;
    }
};

}  // namespace ui::options
