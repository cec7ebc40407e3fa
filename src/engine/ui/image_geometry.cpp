/*
 * Builds the triangles of an image from its rectangle, sprite size and fill settings.
 * BuildImageGeometry first narrows the rectangle if the aspect is kept, then takes one of three
 * ways: a fill, a single quad, or a grid of repeated cells. The helpers work with v up, and V
 * alone flips it as each vertex is made.
 */
#include "engine/ui/image_geometry.h"

#include <algorithm>
#include <cmath>

namespace engine::ui {

namespace {

// p: element position; t: sprite coordinates with v UP (0 bottom .. 1 top).
UiVertex V(Vec2 p, Vec2 t) { return {p, {t.x, 1 - t.y}}; }

// p0 and t0 belong to the bottom left corner, p1 and t1 to the top right. Both triangles wind the
// same way.
void Quad(std::vector<UiVertex>& out, Vec2 p0, Vec2 p1, Vec2 t0, Vec2 t1) {
    UiVertex bl = V(p0, t0), tl = V({p0.x, p1.y}, {t0.x, t1.y}), tr = V(p1, t1), br = V({p1.x, p0.y}, {t1.x, t0.y});
    out.insert(out.end(), {bl, tl, tr, bl, tr, br});
}

// floor keeps the result from 0 up for negative input too: -0.25 gives 0.75.
float Fract(float v) { return v - std::floor(v); }

// Cells of a repeated texture along one axis: [from, to) of the rectangle
// with the texture coordinate at each end.
struct Cell {
    float p0, p1, t0, t1;
};
// The first cell starts part way into the texture when there is an offset, and the last is cut at
// the end. Length 250, tile 100 and offset 0.25 give 0 to 75 (t 0.25 to 1), 75 to 175 (t 0 to 1)
// and 175 to 250 (t 0 to 0.75).
int Cells(float start, float length, float tile, float offset, Cell* out, int maxCells) {
    if (length <= 0) return 0;
    if (tile <= 0) tile = length;
    int n = 0;
    float p = start, t = Fract(offset);
    const float end = start + length;
    // The margin keeps rounding from adding a sliver of a cell at the end.
    while (p < end - 1e-4f && n < maxCells) {
        float p1 = std::min(end, p + (1 - t) * tile);
        if (n == maxCells - 1) p1 = end;  // too many: stretch the last one
        float t1 = std::min(1.0f, t + (p1 - p) / tile);
        out[n++] = {p, p1, t, t1};
        p = p1;
        t = 0;
    }
    return n;
}

// Dividing by the larger part pushes the direction out to the edge of the square from -1 to 1: 45
// degrees gives (1, 1). Sine and cosine are never both 0, so m is not 0.
Vec2 OnSquare(float degrees) {
    float r = degrees * kDeg2Rad;
    Vec2 d{std::cos(r), std::sin(r)};
    float m = std::max(std::fabs(d.x), std::fabs(d.y));
    return {d.x / m, d.y / m};
}

// Draws a fan of triangles around the centre. Angles run counter-clockwise from the right, so a
// clockwise sweep is negative. Origin 0 with amount 0.25 clockwise goes from -90 to -180 past the
// corner at -135: two triangles that cover the lower left quarter.
void Radial(const Rect& r, float amount, int origin, bool clockwise, std::vector<UiVertex>& out) {
    static constexpr float kStart[4] = {-90, 0, 90, 180};
    const float a0 = kStart[std::clamp(origin, 0, 3)];
    const float sweep = amount * 360.0f * (clockwise ? -1.0f : 1.0f);
    auto map = [&](Vec2 sq) {
        Vec2 t{(sq.x + 1) * 0.5f, (sq.y + 1) * 0.5f};
        return V({r.x + t.x * r.width, r.y + t.y * r.height}, t);
    };
    const UiVertex centre = map({0, 0});
    // Angles to visit: the start, every square corner passed, the end.
    float angles[8];
    int n = 0;
    angles[n++] = a0;
    const float lo = std::min(a0, a0 + sweep), hi = std::max(a0, a0 + sweep);
    // A full turn passes four corners, so with start and end at most six angles are used.
    float corners[6];
    int nc = 0;
    // These steps reach from -495 to 585 degrees, which covers each start plus or minus a full
    // turn. A corner that falls on the start or end is left out, as it would add an empty
    // triangle.
    for (int k = -6; k <= 6 && nc < 6; ++k) {
        float c = 45.0f + 90.0f * static_cast<float>(k);
        if (c > lo + 1e-3f && c < hi - 1e-3f) corners[nc++] = c;
    }
    // Corners were found in rising order, but a clockwise sweep visits them falling.
    if (clockwise) std::reverse(corners, corners + nc);
    for (int k = 0; k < nc; ++k) angles[n++] = corners[k];
    angles[n++] = a0 + sweep;
    for (int k = 0; k + 1 < n; ++k) {
        out.push_back(centre);
        out.push_back(map(OnSquare(angles[k])));
        out.push_back(map(OnSquare(angles[k + 1])));
    }
}

}  // namespace

void BuildImageGeometry(const ImageGeometryInput& in, std::vector<UiVertex>& out) {
    Rect r = in.rect;
    if (r.width <= 0 || r.height <= 0) return;
    if (in.preserveAspect && in.spriteSize.x > 0 && in.spriteSize.y > 0) {
        float aspect = in.spriteSize.x / in.spriteSize.y;
        // The rectangle is too wide for the sprite, so it is narrowed and centred: 200 by 100 with
        // a square sprite becomes 100 wide, moved in by 50. The other branch does the same for
        // height.
        if (r.width / r.height > aspect) {
            float w = r.height * aspect;
            r.x += (r.width - w) * 0.5f;
            r.width = w;
        } else {
            float h = r.width / aspect;
            r.y += (r.height - h) * 0.5f;
            r.height = h;
        }
    }

    if (in.type == ImageType::Filled) {
        const float amount = Clamp01(in.fillAmount);
        if (amount <= 0) return;
        if (in.fillMethod == FillMethod::Radial360) {
            Radial(r, amount, in.fillOrigin, in.fillClockwise, out);
            return;
        }
        // Position and texture are cut by the same share, so a fill uncovers the sprite and does
        // not squeeze it. Width 200, amount 0.25 from the right draws the last 50 units with u
        // from 0.75 to 1.
        Vec2 p0{r.x, r.y}, p1{r.x + r.width, r.y + r.height}, t0{0, 0}, t1{1, 1};
        if (in.fillMethod == FillMethod::Horizontal) {
            if (in.fillOrigin == 1) {
                p0.x = p1.x - r.width * amount;
                t0.x = 1 - amount;
            } else {
                p1.x = p0.x + r.width * amount;
                t1.x = amount;
            }
        } else {
            if (in.fillOrigin == 1) {
                p0.y = p1.y - r.height * amount;
                t0.y = 1 - amount;
            } else {
                p1.y = p0.y + r.height * amount;
                t1.y = amount;
            }
        }
        Quad(out, p0, p1, t0, t1);
        return;
    }

    const bool tiled = in.type == ImageType::Tiled && in.spriteSize.x > 0 && in.spriteSize.y > 0;
    const Vec2 tile = tiled ? in.spriteSize : Vec2{r.width, r.height};
    // A scrolled image needs the cells even when it is not tiled: an offset of 0.25 splits that
    // axis into texture 0.25 to 1 followed by 0 to 0.25.
    if (!tiled && in.uvOffset == Vec2{}) {
        Quad(out, {r.x, r.y}, {r.x + r.width, r.y + r.height}, {0, 0}, {1, 1});
        return;
    }
    Cell xs[64], ys[64];
    const int nx = Cells(r.x, r.width, tile.x, in.uvOffset.x, xs, 64);
    const int ny = Cells(r.y, r.height, tile.y, in.uvOffset.y, ys, 64);
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i)
            Quad(out, {xs[i].p0, ys[j].p0}, {xs[i].p1, ys[j].p1}, {xs[i].t0, ys[j].t0}, {xs[i].t1, ys[j].t1});
}

}  // namespace engine::ui
