/*
 * One file-wide pointer picks the screen in use; Active checks it at each call, so fetch the
 * screen anew after Plug instead of keeping an old reference.
 */
#include "ui/options/screen_settings.h"

namespace ui::options {

namespace {
ScreenSettings* plugged = nullptr;
}  // namespace

std::string DisplayMode::ToString() const {
    return std::to_string(width) + " x " + std::to_string(height) + " @ " + std::to_string(refreshRate) + "Hz";
}

ScreenSettings& ScreenSettings::Active() {
    static MemoryScreenSettings standIn;
    return plugged ? *plugged : standIn;
}

void ScreenSettings::Plug(ScreenSettings* screen) { plugged = screen; }

}  // namespace ui::options
