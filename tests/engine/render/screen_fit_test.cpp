#include <SDL.h>
#include <gtest/gtest.h>

#include "engine/render/backend.h"
#include "engine/render/screen_fit.h"

namespace engine::render {
namespace {

TEST(ScreenFit, WholeScaleAndBarsForSeveralWindows) {
    struct Case {
        int w, h;
        float scale;
        int x, y, fw, fh;
    };
    const Case cases[] = {
        {640, 360, 1, 0, 0, 640, 360},         // exact
        {1920, 1080, 3, 0, 0, 1920, 1080},     // full HD: 3x, no bars
        {2560, 1440, 4, 0, 0, 2560, 1440},
        {1280, 800, 2, 0, 40, 1280, 720},      // 16:10 bars top and bottom
        {1366, 768, 2, 43, 24, 1280, 720},     // a laptop: whole scale, bars all round
        {3440, 1440, 4, 440, 0, 2560, 1440},   // ultra-wide: bars at the sides
        {1279, 719, 1, 319, 179, 640, 360},    // one pixel short of 2x stays at 1x
        {320, 180, 0.5f, 0, 0, 320, 180},      // smaller than the picture: shrunk, not cropped
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        ScreenFit f = FitToWindow(640, 360, c.w, c.h);
        EXPECT_FLOAT_EQ(f.scale, c.scale);
        EXPECT_EQ(f.x, c.x);
        EXPECT_EQ(f.y, c.y);
        EXPECT_EQ(f.width, c.fw);
        EXPECT_EQ(f.height, c.fh);
    }
    EXPECT_EQ(LargestWholeScale(640, 360, 1920, 1080 - 64), 2);  // a taskbar and frame cost the 3x
    EXPECT_EQ(LargestWholeScale(640, 360, 3840, 2160 - 64), 5);
    EXPECT_EQ(LargestWholeScale(640, 360, 800, 300), 1);
}

TEST(ScreenFit, PointerMapsThroughTheLetterbox) {
    const ScreenFit f = FitToWindow(640, 360, 1366, 768);  // 2x at (43, 24)
    struct Case {
        Vec2 window, logical;
    };
    const Case cases[] = {
        {{43, 24}, {0, 0}},
        {{43 + 2 * 100 + 1, 24 + 2 * 50}, {100.5f, 50}},
        {{43 + 1280, 24 + 720}, {640, 360}},
        {{10, 5}, {0, 0}},             // on the bars: the nearest edge
        {{1360, 760}, {640, 360}},
    };
    for (const Case& c : cases) {
        Vec2 p = WindowToLogical(f, 640, 360, c.window);
        EXPECT_FLOAT_EQ(p.x, c.logical.x) << c.window.x;
        EXPECT_FLOAT_EQ(p.y, c.logical.y) << c.window.y;
    }
}

// The real window on SDL's dummy video driver: the game draws at its logical
// size whatever the window's, and mouse and finger events arrive in it.
TEST(ScreenFit, WindowDrawsLogicallyAndMapsEvents) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    BackendSettings s;
    s.offscreen = false;
    s.accelerated = false;
    WindowBackend window(s);
    if (!window.Ok()) GTEST_SKIP() << "no dummy video: " << SDL_GetError();
    SDL_SetWindowSize(window.Window(), 1366, 768);
    SDL_PumpEvents();
    window.Begin(Color::Black());
    window.End();
    EXPECT_EQ(window.Width(), 640);
    EXPECT_EQ(window.Height(), 360);
    const ScreenFit fit = window.Fit();
    if (fit.scale != 2) GTEST_SKIP() << "the dummy window kept its size: " << fit.scale << " " << fit.width << "x" << fit.height;
    EXPECT_EQ(fit.x, 43);

    SDL_Event ev{};
    ev.type = SDL_MOUSEBUTTONDOWN;
    ev.button.x = 43 + 2 * 320;
    ev.button.y = 24 + 2 * 180;
    window.MapPointerEvent(ev);
    EXPECT_EQ(ev.button.x, 320);
    EXPECT_EQ(ev.button.y, 180);

    ev = {};
    ev.type = SDL_FINGERDOWN;
    ev.tfinger.x = 43.0f / 1366;  // the picture's left edge, in fractions of the window
    ev.tfinger.y = 0.5f;
    window.MapPointerEvent(ev);
    EXPECT_NEAR(ev.tfinger.x, 0.0f, 1e-4);
    EXPECT_NEAR(ev.tfinger.y, 0.5f, 1e-4);

    // Modes and full screen go through the window.
    EXPECT_FALSE(window.DisplayModes().empty());
    window.ApplyMode({800, 600, 60}, false);
    EXPECT_EQ(window.CurrentMode(), (WindowMode{800, 600, 60}));
    window.SetFullscreen(true);
    EXPECT_TRUE(window.IsFullscreen());
    window.SetFullscreen(false);
    EXPECT_FALSE(window.IsFullscreen());
}

}  // namespace
}  // namespace engine::render
