#pragma once
// How a picture of fixed (logical) size sits in a window: scaled by a whole
// number so every source pixel becomes the same square of window pixels, and
// centred with bars on the spare sides. Pointers in the window map back
// through the same fit. Pure functions, so the window and the tests agree.
#include "engine/base/math.h"

namespace engine::render {

struct ScreenFit {
    float scale = 1;          // window pixels per logical pixel (whole, unless the window is smaller)
    int x = 0, y = 0;         // top-left of the picture in the window
    int width = 0, height = 0;  // the picture's size in the window
};

// The largest whole multiple of logical that fits in avail (at least 1).
int LargestWholeScale(int logicalW, int logicalH, int availW, int availH);

// The fit of a logical picture in a window. A window smaller than the picture
// shrinks it (keeping its shape), since no whole multiple fits.
ScreenFit FitToWindow(int logicalW, int logicalH, int windowW, int windowH);

// A point in window pixels to logical pixels, held inside the picture (a
// pointer on a bar counts as on the nearest edge).
Vec2 WindowToLogical(const ScreenFit& fit, int logicalW, int logicalH, Vec2 windowPoint);

}  // namespace engine::render
