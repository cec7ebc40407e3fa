#pragma once
// Facts about the screen and the hardware. The local stand-in asks SDL for
// what it knows (only when SDL's video is up, for the display facts) and
// takes the rest from its settings; headless runs use the settings alone so
// that every machine computes the same.
#include <string>

#include "engine/base/math.h"

namespace engine::services {

enum class ScreenOrientation { Unknown = 0, Portrait = 1, PortraitUpsideDown = 2, LandscapeLeft = 3, LandscapeRight = 4 };

struct DeviceFacts {
    int screenWidth = 1920;  // pixels
    int screenHeight = 1080;
    float dpi = 96;
    Rect safeArea;  // pixels; an empty rectangle means the whole screen
    ScreenOrientation orientation = ScreenOrientation::LandscapeLeft;
    bool touchScreen = false;  // a touch screen is attached
    std::string model = "Desktop";
    int processorFrequencyMHz = 0;  // 0: unknown
    int processorCount = 4;
    int graphicsShaderLevel = 50;
    int graphicsMemoryMB = 2048;
    int systemMemoryMB = 8192;
};

class DeviceService {
public:
    virtual ~DeviceService() = default;
    virtual const DeviceFacts& Facts() const = 0;
    // The window's size, from whoever owns the window (after creating or
    // resizing it). A safe area that follows the screen follows it.
    virtual void SetScreenSize(int width, int height) = 0;
};

class LocalDevice final : public DeviceService {
public:
    // `fallback` holds the values SDL cannot give (or all of them when
    // `askSystem` is false).
    explicit LocalDevice(DeviceFacts fallback = {}, bool askSystem = false);

    const DeviceFacts& Facts() const override { return facts_; }
    void SetScreenSize(int width, int height) override;
    // Asks SDL again (for example once its video has been initialised).
    void Refresh();

private:
    DeviceFacts fallback_;
    DeviceFacts facts_;
    bool askSystem_;
    bool safeAreaFollowsScreen_;
    int windowWidth_ = 0;  // set by SetScreenSize; 0 = not known
    int windowHeight_ = 0;
};

}  // namespace engine::services
