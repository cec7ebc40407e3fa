/*
 * Computes the scale and position of a fixed-size picture in a window, and maps window points back
 * through that result.
 */
#include "engine/render/screen_fit.h"

#include <algorithm>
#include <cmath>

namespace engine::render {

int LargestWholeScale(int logicalW, int logicalH, int availW, int availH) {
    if (logicalW <= 0 || logicalH <= 0) return 1;
    return std::max(1, std::min(availW / logicalW, availH / logicalH));
}

ScreenFit FitToWindow(int logicalW, int logicalH, int windowW, int windowH) {
    ScreenFit fit;
    // Without positive sizes there is no ratio to take, so the picture covers the window at scale
    // 1.
    if (logicalW <= 0 || logicalH <= 0 || windowW <= 0 || windowH <= 0) {
        fit.width = std::max(windowW, 0);
        fit.height = std::max(windowH, 0);
        return fit;
    }
    // Integer division: 320x180 in 1920x1000 gives min(6, 5) = 5, so 1600x900 at (160, 50). In
    // 240x180 it gives 0, and the other branch takes min(0.75, 1) for 240x135 at (0, 22).
    const int whole = std::min(windowW / logicalW, windowH / logicalH);
    if (whole >= 1) {
        fit.scale = static_cast<float>(whole);
        fit.width = logicalW * whole;
        fit.height = logicalH * whole;
    } else {
        fit.scale = std::min(static_cast<float>(windowW) / logicalW, static_cast<float>(windowH) / logicalH);
        fit.width = std::max(1, static_cast<int>(std::lround(logicalW * fit.scale)));
        fit.height = std::max(1, static_cast<int>(std::lround(logicalH * fit.scale)));
    }
    fit.x = (windowW - fit.width) / 2;
    fit.y = (windowH - fit.height) / 2;
    return fit;
}

Vec2 WindowToLogical(const ScreenFit& fit, int logicalW, int logicalH, Vec2 p) {
    // A scale of zero would divide by zero, so it counts as 1.
    const float s = fit.scale > 0 ? fit.scale : 1;
    const float x = (p.x - static_cast<float>(fit.x)) / s;
    const float y = (p.y - static_cast<float>(fit.y)) / s;
    return {std::clamp(x, 0.0f, static_cast<float>(logicalW)), std::clamp(y, 0.0f, static_cast<float>(logicalH))};
}

}  // namespace engine::render
