/*
 * Turns sprites, sliced panels, radial meters, filled shapes and laid-out text into vertices in
 * screen pixels and hands them to the backend. Sprite paths work in a unit square with y up: a
 * mapping takes it to the screen, and matching fractions of the sprite's rectangle become texture
 * coordinates. Plain and sliced sprites are cut into pieces that end in EmitPiece, while radial
 * fills build a triangle fan for DrawTriangles. Clips form a stack whose top is sent to the
 * backend on each change. The scratch vectors are members so their capacity is reused between
 * calls.
 */
#include "engine/render/painter.h"

#include <algorithm>
#include <cmath>

#include "engine/render/backend.h"
#include "engine/render/image.h"
#include "engine/render/sprite.h"

namespace engine::render {

namespace {

SDL_Color ToSdl(Color c) { return SDL_Color{c.R8(), c.G8(), c.B8(), c.A8()}; }

// A silhouette drops the tint's colour but keeps its alpha, so fading still works during a flash.
Color DrawColor(const SpriteDrawOptions& o) { return o.silhouette ? Color(1, 1, 1, o.color.a) : o.color; }

// A mapping with the unit square mirrored as asked.
Affine2D Mirrored(const Affine2D& m, bool flipX, bool flipY) {
    if (!flipX && !flipY) return m;
    // With flipX, x becomes 1 - x (0.25 goes to 0.75) before m applies, so the quad stays in place
    // and its contents turn over.
    Affine2D f{flipX ? -1.0f : 1.0f, 0, 0, flipY ? -1.0f : 1.0f, flipX ? 1.0f : 0.0f, flipY ? 1.0f : 0.0f};
    return Affine2D::Then(m, f);
}

// Splits [a, b] of the quad into pieces at the sprite's repeat seams:
// p(s) = s * count + offset, and each piece samples frac(p) over its span.
template <class Fn>
void ForEachRepeat(float a, float b, float count, float offset, Fn&& fn) {
    // The negated tests also catch NaN: a NaN span draws nothing, and a NaN count falls back to 1.
    if (!(b > a)) return;
    if (!(count > 0) || !std::isfinite(count)) count = 1;
    if (!std::isfinite(offset)) offset = 0;
    constexpr int kMaxPieces = 1024;  // a tiny tile over a huge area is a data mistake, not a hang
    // With count 2.5 and offset 0 over [0, 1], the pieces are 0..0.4 and 0.4..0.8, each sampling
    // the full sprite, then 0.8..1 sampling 0..0.5.
    float s = a;
    for (int guard = 0; s < b && guard < kMaxPieces; ++guard) {
        float p = s * count + offset;
        float k = std::floor(p);
        float f0 = p - k;
        // Rounding at a seam can leave p just under a whole number. Moving on to the next repeat
        // avoids a sliver sampled from the sprite's far edge.
        if (f0 >= 1 - 1e-5f) {
            k += 1;
            f0 = 0;
        }
        float next = (k + 1 - offset) / count;
        float s1 = std::min(b, next);
        // If rounding stops the seam from lying beyond s, the piece runs to b, so each pass
        // advances or ends the loop.
        if (!(s1 > s)) s1 = b;
        float f1 = std::min(1.0f, f0 + (s1 - s) * count);
        fn(s, s1, f0, f1);
        s = s1;
    }
}

}  // namespace

Painter::Painter(RenderBackend& backend) : backend_(backend) {
    scratchVertices_.reserve(64);
    scratchIndices_.reserve(192);
}

float Painter::Width() const { return static_cast<float>(backend_.Width()); }
float Painter::Height() const { return static_cast<float>(backend_.Height()); }

// Stores the intersection rather than the rectangle as given, so popping restores the outer clip
// without recomputing. Disjoint clips collapse to zero size: x 150..200 inside 0..100 gives x0 =
// 150, x1 = 100 and width 0.
void Painter::PushClip(const Rect& r) {
    Rect c = r;
    if (!clips_.empty()) {
        const Rect& p = clips_.back();
        float x0 = std::max(c.x, p.x), y0 = std::max(c.y, p.y);
        float x1 = std::min(c.x + c.width, p.x + p.width), y1 = std::min(c.y + c.height, p.y + p.height);
        c = {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
    }
    clips_.push_back(c);
    ApplyClip();
}

// Popping an empty stack is harmless and sets the backend to no clip rectangle again.
void Painter::PopClip() {
    if (!clips_.empty()) clips_.pop_back();
    ApplyClip();
}

void Painter::ClearClips() {
    clips_.clear();
    ApplyClip();
}

void Painter::ApplyClip() { backend_.SetClip(clips_.empty() ? nullptr : &clips_.back()); }

// Draws one rectangular part of the unit square, s0..s1 by t0..t1, with the part of the sprite
// given by the fs and ft fractions. Corners go bottom-left, bottom-right, top-right, top-left, and
// the vertices below must keep that order to match their texture coordinates.
void Painter::EmitPiece(const Sprite& sprite, const Affine2D& m, const SpriteDrawOptions& o, float s0, float s1,
                        float t0, float t1, float fs0, float fs1, float ft0, float ft1) {
    Vec2 p[4] = {m.Apply({s0, t0}), m.Apply({s1, t0}), m.Apply({s1, t1}), m.Apply({s0, t1})};
    float w = Width(), h = Height();
    float minX = std::min(std::min(p[0].x, p[1].x), std::min(p[2].x, p[3].x));
    float maxX = std::max(std::max(p[0].x, p[1].x), std::max(p[2].x, p[3].x));
    float minY = std::min(std::min(p[0].y, p[1].y), std::min(p[2].y, p[3].y));
    float maxY = std::max(std::max(p[0].y, p[1].y), std::max(p[2].y, p[3].y));
    // Compares the piece's bounding box with the whole target, not the current clip. A rotated
    // piece may pass though none of it shows.
    if (maxX < 0 || maxY < 0 || minX > w || minY > h) return;

    const Image& img = *sprite.image;
    float iw = static_cast<float>(img.Width()), ih = static_cast<float>(img.Height());
    const Rect& r = sprite.rect;
    float u0 = (r.x + fs0 * r.width) / iw, u1 = (r.x + fs1 * r.width) / iw;
    // t grows upwards while image rows grow downwards, so v is flipped. For a rectangle at y = 32
    // with height 16, ft = 0 reads row edge 48 and ft = 1 reads 32.
    float vb = (r.y + (1 - ft0) * r.height) / ih, vt = (r.y + (1 - ft1) * r.height) / ih;
    SDL_Color c = ToSdl(DrawColor(o));
    SDL_Vertex v[4] = {
        {{p[0].x, p[0].y}, c, {u0, vb}},
        {{p[1].x, p[1].y}, c, {u1, vb}},
        {{p[2].x, p[2].y}, c, {u1, vt}},
        {{p[3].x, p[3].y}, c, {u0, vt}},
    };
    backend_.AddImageQuad(img, o.silhouette, v);
}

void Painter::DrawSprite(const Sprite& sprite, const Affine2D& unitToScreen, const SpriteDrawOptions& o) {
    if (!sprite.image || sprite.rect.width <= 0 || sprite.rect.height <= 0) return;
    if (DrawColor(o).A8() == 0) return;
    // Checked once before splitting, so an image without a texture produces no pieces.
    if (!backend_.TextureOf(*sprite.image, o.silhouette)) return;
    Affine2D m = Mirrored(unitToScreen, o.flipX, o.flipY);
    if (o.fill == FillMethod::Radial360) {
        DrawRadial(sprite, m, o);
        return;
    }
    // A fill trims the unit square instead of squeezing the sprite, and repeats are still measured
    // from the square's own origin. An amount of 0.25 from origin 1 leaves s = 0.75..1, showing
    // the sprite's right quarter. Flips are already in m, so with flipX that part lands on the
    // left of the screen.
    float sa = 0, sb = 1, ta = 0, tb = 1;
    float amount = Clamp01(o.fillAmount);
    if (o.fill == FillMethod::Horizontal) {
        if (o.fillOrigin == 1) sa = 1 - amount;
        else sb = amount;
    } else if (o.fill == FillMethod::Vertical) {
        if (o.fillOrigin == 1) ta = 1 - amount;
        else tb = amount;
    }
    if (o.fill != FillMethod::None && amount <= 0) return;
    // The two splits nest into a grid: 2 by 3 tiles with no offset give six pieces.
    ForEachRepeat(sa, sb, o.tiles.x, o.uvOffset.x, [&](float s0, float s1, float fs0, float fs1) {
        ForEachRepeat(ta, tb, o.tiles.y, o.uvOffset.y, [&](float t0, float t1, float ft0, float ft1) {
            EmitPiece(sprite, m, o, s0, s1, t0, t1, fs0, fs1, ft0, ft1);
        });
    });
}

// The negative height puts t = 0 at the rectangle's bottom edge, because screen y runs down and
// the unit square's runs up.
void Painter::DrawSprite(const Sprite& sprite, const Rect& r, const SpriteDrawOptions& o) {
    DrawSprite(sprite, Affine2D{r.width, 0, 0, -r.height, r.x, r.y + r.height}, o);
}

// Cuts the rectangle into three columns and three rows and stretches each cell separately. On this
// path only the colour, silhouette and flip options have effect; fill, tiles and uvOffset count
// only when it falls back to DrawSprite. Borders are stored in the order left, bottom, right, top.
void Painter::DrawSliced(const Sprite& sprite, const Rect& r, const SpriteDrawOptions& o, float borderScale) {
    if (!sprite.HasBorder() || r.width <= 0 || r.height <= 0) {
        DrawSprite(sprite, r, o);
        return;
    }
    if (!sprite.image || DrawColor(o).A8() == 0) return;
    float L = sprite.border[0] * borderScale, B = sprite.border[1] * borderScale;
    float R = sprite.border[2] * borderScale, T = sprite.border[3] * borderScale;
    // Borders too wide for the rectangle shrink in proportion. Two of 20 in a width of 30 become
    // 15 each, which leaves the middle column empty.
    if (L + R > r.width) {
        float k = r.width / (L + R);
        L *= k, R *= k;
    }
    if (B + T > r.height) {
        float k = r.height / (B + T);
        B *= k, T *= k;
    }
    const float sw = sprite.rect.width, sh = sprite.rect.height;
    // Screen cuts use the scaled borders, while the sprite cuts below use the unscaled ones. A
    // 32-pixel sprite with 8-pixel side borders, drawn 100 wide at scale 2, is cut at 0.16 and
    // 0.84 on screen but at 0.25 and 0.75 in the sprite.
    const float s[4] = {0, L / r.width, 1 - R / r.width, 1};
    const float t[4] = {0, B / r.height, 1 - T / r.height, 1};
    const float fs[4] = {0, sprite.border[0] / sw, 1 - sprite.border[2] / sw, 1};
    const float ft[4] = {0, sprite.border[1] / sh, 1 - sprite.border[3] / sh, 1};
    Affine2D m = Mirrored(Affine2D{r.width, 0, 0, -r.height, r.x, r.y + r.height}, o.flipX, o.flipY);
    // Cells of no width or height are skipped, such as the edges on a side without a border.
    for (int yi = 0; yi < 3; ++yi)
        for (int xi = 0; xi < 3; ++xi)
            if (s[xi + 1] > s[xi] && t[yi + 1] > t[yi])
                EmitPiece(sprite, m, o, s[xi], s[xi + 1], t[yi], t[yi + 1], fs[xi], fs[xi + 1], ft[yi], ft[yi + 1]);
}

// Builds a fan from the square's centre through the start angle, the corners swept past and the
// end angle. Tiles and uvOffset are not applied. Angles are taken before m, so a single flip also
// reverses the turning direction seen on screen.
void Painter::DrawRadial(const Sprite& sprite, const Affine2D& m, const SpriteDrawOptions& o) {
    float amount = Clamp01(o.fillAmount);
    if (amount <= 0) return;
    // Angles in the unit square around its centre, counter-clockwise from +x.
    static constexpr float kStart[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
    float a0 = kStart[std::clamp(o.fillOrigin, 0, 3)];
    float sweep = amount * 2 * kPi * (o.fillClockwise ? -1.0f : 1.0f);
    // Scales the direction until its larger component reaches 0.5, which puts the point on the
    // square's edge rather than a circle. Angle 0 gives (1, 0.5) and 45 degrees gives the corner
    // (1, 1).
    auto boundary = [](float a) {
        float cs = std::cos(a), sn = std::sin(a);
        float k = 0.5f / std::max(std::fabs(cs), std::fabs(sn));
        return Vec2{0.5f + cs * k, 0.5f + sn * k};
    };
    scratchVertices_.clear();
    scratchIndices_.clear();
    std::vector<Vec2>& pts = radialPoints_;
    pts.clear();
    pts.push_back({0.5f, 0.5f});
    pts.push_back(boundary(a0));
    // Corners (at 45 + 90k degrees) passed on the way.
    float step = o.fillClockwise ? -kPi / 2 : kPi / 2;
    // Finds the nearest corner angle in the sweep direction. Starting at the top (90 degrees)
    // clockwise, it is 45. A half fill ends at -90, so corners 45 and -45 are added, making five
    // points and three triangles. Without them the fan would cut across the square's corners.
    float first = o.fillClockwise ? std::floor((a0 - kPi / 4) / (kPi / 2)) * (kPi / 2) + kPi / 4
                                  : std::ceil((a0 - kPi / 4) / (kPi / 2)) * (kPi / 2) + kPi / 4;
    if (std::fabs(first - a0) < 1e-5f) first += step;
    for (float c = first; o.fillClockwise ? c > a0 + sweep : c < a0 + sweep; c += step) pts.push_back(boundary(c));
    pts.push_back(boundary(a0 + sweep));

    const Image& img = *sprite.image;
    float iw = static_cast<float>(img.Width()), ih = static_cast<float>(img.Height());
    const Rect& r = sprite.rect;
    Color col = DrawColor(o);
    for (Vec2 u : pts) {
        PainterVertex v;
        v.position = m.Apply(u);
        v.color = col;
        v.uv = {(r.x + u.x * r.width) / iw, (r.y + (1 - u.y) * r.height) / ih};
        scratchVertices_.push_back(v);
    }
    // Point 0 is the centre, shared by each triangle, so n points give n - 2 triangles.
    for (int i = 1; i + 1 < static_cast<int>(pts.size()); ++i) {
        scratchIndices_.push_back(0);
        scratchIndices_.push_back(i);
        scratchIndices_.push_back(i + 1);
    }
    DrawTriangles(scratchVertices_, scratchIndices_, &img, o.silhouette);
}

void Painter::FillRect(const Rect& r, Color color) {
    Vec2 c[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
    FillQuad(c, color);
}

// Corners must run around the outline in order. No texture is used, so the texture coordinates are
// unused zeros.
void Painter::FillQuad(const Vec2 (&p)[4], Color color) {
    SDL_Color c = ToSdl(color);
    if (c.a == 0) return;
    SDL_Vertex v[4] = {
        {{p[0].x, p[0].y}, c, {0, 0}},
        {{p[1].x, p[1].y}, c, {0, 0}},
        {{p[2].x, p[2].y}, c, {0, 0}},
        {{p[3].x, p[3].y}, c, {0, 0}},
    };
    backend_.AddQuad(nullptr, v);
}

// The indices refer to the given vertices and go to the backend unchecked. If an image is given
// but has no texture, nothing is drawn, rather than plain coloured triangles.
void Painter::DrawTriangles(std::span<const PainterVertex> vertices, std::span<const int> indices, const Image* image,
                            bool silhouette) {
    if (vertices.empty() || indices.empty()) return;
    SDL_Texture* tex = image ? backend_.TextureOf(*image, silhouette) : nullptr;
    if (image && !tex) return;
    sdlVertices_.clear();
    for (const PainterVertex& v : vertices)
        sdlVertices_.push_back({{v.position.x, v.position.y}, ToSdl(v.color), {v.uv.x, v.uv.y}});
    backend_.AddTriangles(tex, sdlVertices_.data(), static_cast<int>(sdlVertices_.size()), indices.data(),
                          static_cast<int>(indices.size()));
}

void Painter::DrawText(const TextLayout& layout, const Affine2D& m, Color color, std::span<const TextRun> runs) {
    Font* font = layout.font();
    if (!font) return;
    // Runs and glyphs are walked together, so runs must be sorted by start. With runs starting at
    // 0 and 5, character 4 keeps the first colour and 5 switches to the second. Glyphs before the
    // first run use the plain text colour.
    size_t run = 0;
    Color runColor = Color::White();
    for (const PlacedGlyph& pg : layout.Glyphs()) {
        while (run < runs.size() && runs[run].start <= pg.charIndex) runColor = runs[run++].color;
        Color c = color * runColor;
        SDL_Color sc = ToSdl(c);
        // This skip comes after the run cursor has moved, so an undrawn character still advances
        // the colours.
        if (sc.a == 0 || !pg.glyph || pg.glyph->face == Font::None) continue;
        const RenderBackend::GlyphEntry& e = backend_.GlyphFor(*font, *pg.glyph);
        if (!e.texture) continue;
        float x0 = pg.x + e.offsetX, y0 = pg.y + e.offsetY;
        Vec2 p0 = m.Apply({x0, y0}), p1 = m.Apply({x0 + e.width, y0});
        Vec2 p2 = m.Apply({x0 + e.width, y0 + e.height}), p3 = m.Apply({x0, y0 + e.height});
        SDL_Vertex v[4] = {
            {{p0.x, p0.y}, sc, {e.u0, e.v0}},
            {{p1.x, p1.y}, sc, {e.u1, e.v0}},
            {{p2.x, p2.y}, sc, {e.u1, e.v1}},
            {{p3.x, p3.y}, sc, {e.u0, e.v1}},
        };
        backend_.AddQuad(e.texture, v);
    }
}

void Painter::DrawText(const TextLayout& layout, Vec2 topLeft, Color color, std::span<const TextRun> runs) {
    DrawText(layout, Affine2D::Translation(topLeft), color, runs);
}

}  // namespace engine::render
