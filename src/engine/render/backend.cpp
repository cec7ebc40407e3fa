/*
 * Draws textured quads and triangles for a frame, either into an offscreen surface or into a
 * window. Between Begin and End, geometry gathers in one batch, which Flush hands to SDL when the
 * texture, the clip or the batch limits demand it. Image quads of one colour can bypass SDL and be
 * blended straight into an offscreen surface, once SyncForDirect has settled what was queued
 * before them. Image textures are made on demand and refreshed by revision, while glyphs share the
 * pages of an atlas. These textures belong to the renderer, so both backends call Detach before
 * destroying it.
 */
#include "engine/render/backend.h"

#include <SDL_image.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <unordered_map>
#include <vector>

#include "engine/base/files.h"
#include "engine/base/log.h"

namespace engine::render {

// Glyphs rasterised by SDL_ttf, packed into shelves on a few texture pages.
class GlyphAtlas {
public:
    static constexpr int kPageSize = 1024;
    static constexpr int kMaxPages = 4;

    explicit GlyphAtlas(RenderBackend& owner) : owner_(owner) {}
    ~GlyphAtlas() { DestroyPages(); }

    // The returned reference survives later insertions, since the map does not move its elements,
    // but a call that restarts a full atlas clears the map. Use or copy an entry before asking for
    // the next glyph.
    const RenderBackend::GlyphEntry& Get(Font& font, const Font::Glyph& glyph) {
        // The font id fills the upper 32 bits and the code point the lower ones. Unicode ends at
        // 0x10FFFF, so bit 31 is free to mark bold: a bold 'A' (0x41) in a font with id 3 gets the
        // key 0x380000041.
        std::uint64_t key = std::uint64_t(font.Id()) << 32 | std::uint32_t(glyph.codepoint) |
                            (glyph.bold ? 0x80000000u : 0u);
        auto it = entries_.find(key);
        if (it != entries_.end()) return it->second;
        // Rasterise finishes before the insertion, so if it restarts the atlas and clears the map,
        // the new entry still goes in afterwards. Blank and failed results are stored too, which
        // spares a new attempt at each use until the map is cleared.
        return entries_.emplace(key, Rasterise(font, glyph)).first->second;
    }

private:
    RenderBackend::GlyphEntry Rasterise(Font& font, const Font::Glyph& glyph) {
        RenderBackend::GlyphEntry e;
        TTF_Font* face = font.FaceFont(glyph.face);
        if (!face || glyph.codepoint == U' ' || glyph.codepoint == U'\t') return e;
        // Rendered in white, so that multiplying by a vertex colour can give the glyph any colour
        // without a second copy in the atlas.
        SDL_Surface* raw = TTF_RenderGlyph32_Blended(face, static_cast<Uint32>(glyph.codepoint), SDL_Color{255, 255, 255, 255});
        if (!raw) return e;
        // The pages are ARGB8888 and SDL_UpdateTexture does not convert, so other formats are
        // converted first. From here on only s is owned: either it is raw itself, or raw is freed
        // and s is the copy.
        SDL_Surface* s = raw->format->format == SDL_PIXELFORMAT_ARGB8888 ? raw
                                                                         : SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_ARGB8888, 0);
        if (s != raw) SDL_FreeSurface(raw);
        if (!s) return e;
        // The spare two pixels are for the gap around a glyph. Place relies on this check: it
        // assumes that a fresh page has room for whatever it is given.
        if (s->w > 0 && s->h > 0 && s->w + 2 <= kPageSize && s->h + 2 <= kPageSize) {
            SDL_Rect r;
            if (Place(s->w, s->h, r)) {
                // Place puts glyphs only on the newest page, so the rectangle it returns belongs
                // to pages_.back().
                SDL_UpdateTexture(pages_.back(), &r, s->pixels, s->pitch);
                e.texture = pages_.back();
                e.u0 = r.x / float(kPageSize);
                e.v0 = r.y / float(kPageSize);
                e.u1 = (r.x + r.w) / float(kPageSize);
                e.v1 = (r.y + r.h) / float(kPageSize);
                e.width = static_cast<float>(r.w);
                e.height = static_cast<float>(r.h);
                // SDL_ttf starts a glyph's surface at the pen, or at its left
                // bearing when that reaches left of the pen.
                e.offsetX = static_cast<float>(std::min(0, glyph.minX));
                e.offsetY = font.FaceOffsetY(glyph.face);
            }
        }
        SDL_FreeSurface(s);
        return e;
    }

    // Fills the page from left to right in shelves as tall as their tallest glyph, with a blank
    // pixel between neighbours. A first glyph of 10 by 20 lands at (1, 1) and leaves shelfX_ at 11
    // and shelfH_ at 21, so the next one starts at x = 12 and a following shelf at y = 23.
    bool Place(int w, int h, SDL_Rect& out) {
        if (pages_.empty() && !AddPage()) return false;
        if (shelfX_ + w + 1 > kPageSize) {  // next shelf
            shelfY_ += shelfH_ + 1;
            shelfX_ = 0;
            shelfH_ = 0;
        }
        if (shelfY_ + h + 1 > kPageSize) {
            if (static_cast<int>(pages_.size()) >= kMaxPages) {
                // Full: start over. Queued text still points at the old glyphs.
                owner_.Flush();
                // Pages and entries go together, because the entries hold pointers to the page
                // textures. The shelf position needs no reset here, since AddPage sets it back to
                // zero.
                DestroyPages();
                entries_.clear();
            }
            if (!AddPage()) return false;
        }
        out = {shelfX_ + 1, shelfY_ + 1, w, h};
        shelfX_ += w + 1;
        shelfH_ = std::max(shelfH_, h + 1);
        return true;
    }

    bool AddPage() {
        SDL_Texture* t = SDL_CreateTexture(owner_.Renderer(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC,
                                           kPageSize, kPageSize);
        if (!t) return false;
        // A new texture has undefined contents. Clearing it makes the gaps between glyphs
        // transparent, so a sample that lands just outside a glyph adds nothing.
        std::vector<std::uint32_t> zero(static_cast<size_t>(kPageSize) * kPageSize, 0);
        SDL_UpdateTexture(t, nullptr, zero.data(), kPageSize * 4);
        SDL_SetTextureBlendMode(t, SDL_BLENDMODE_BLEND);
        pages_.push_back(t);
        shelfX_ = shelfY_ = shelfH_ = 0;
        return true;
    }

    void DestroyPages() {
        for (SDL_Texture* t : pages_) SDL_DestroyTexture(t);
        pages_.clear();
    }

    RenderBackend& owner_;
    std::vector<SDL_Texture*> pages_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    std::unordered_map<std::uint64_t, RenderBackend::GlyphEntry> entries_;
};

namespace {
constexpr size_t kBatchVertices = 8192;
// Four corners take six indices, so 8192 vertices are 2048 quads and 12288 indices.
constexpr size_t kBatchIndices = kBatchVertices / 4 * 6;
}  // namespace

RenderBackend::RenderBackend(Kind kind) : kind_(kind) {
    vertices_.reserve(kBatchVertices);
    indices_.reserve(kBatchIndices);
    detail::AddImageListener(this);
}

// Both backends below have already called Detach while their renderer was alive. The second call
// here then finds no atlas and only null textures, and does nothing more.
RenderBackend::~RenderBackend() {
    detail::RemoveImageListener(this);
    Detach();
}

// Takes a renderer that the subclass made and will destroy. WindowBackend must have settled
// target_ before this call, because RefreshSize chooses between the picture's size and the
// window's by it. A null renderer leaves the backend inert: the drawing calls return at once.
void RenderBackend::Attach(SDL_Renderer* renderer) {
    renderer_ = renderer;
    if (!renderer_) return;
    SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_BLEND);
    SDL_RendererInfo info;
    software_ = SDL_GetRendererInfo(renderer_, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE);
    atlas_ = std::make_unique<GlyphAtlas>(*this);
    RefreshSize();
}

// Destroys the atlas pages and image textures while the renderer still exists. SDL_DestroyRenderer
// frees the textures that are left, so destroying them after it would touch freed memory.
void RenderBackend::Detach() {
    atlas_.reset();
    for (TextureEntry& e : textures_) {
        for (SDL_Texture* t : e.texture)
            if (t) SDL_DestroyTexture(t);
        e = {};
    }
    renderer_ = nullptr;
}

void RenderBackend::OnImageDestroyed(std::uint32_t imageId) {
    if (imageId >= textures_.size()) return;
    TextureEntry& e = textures_[imageId];
    // Queued geometry can refer to this image only if it has a texture, so without one the batch
    // is left alone. With one, the batch must be drawn before its texture disappears.
    bool any = false;
    for (SDL_Texture* t : e.texture) any = any || t;
    if (any) Flush();
    for (SDL_Texture* t : e.texture)
        if (t) SDL_DestroyTexture(t);
    // Resets the revisions along with the pointers, so an image that later gets the same id starts
    // with fresh textures.
    e = {};
}

void RenderBackend::Begin(Color clear) {
    if (!renderer_) return;
    RefreshSize();
    stats_ = {};
    // Geometry queued since the last End is dropped rather than drawn into the new frame.
    vertices_.clear();
    indices_.clear();
    batchTexture_ = nullptr;
    clipOn_ = false;
    SDL_RenderSetClipRect(renderer_, nullptr);
    if (SDL_Surface* target = DirectTarget()) {
        // Plain stores keep the frame in the cache for the sprites that follow
        // (SDL's fill streams past it).
        const std::uint32_t c = Image::Argb(clear.R8(), clear.G8(), clear.B8(), 255);
        for (int y = 0; y < target->h; ++y) std::fill_n(TargetRow(target, y), target->w, c);
        return;
    }
    SDL_SetRenderDrawColor(renderer_, clear.R8(), clear.G8(), clear.B8(), 255);
    SDL_RenderClear(renderer_);
    sdlPending_ = true;
}

void RenderBackend::End() {
    if (!renderer_) return;
    Flush();
    SDL_RenderFlush(renderer_);
    sdlPending_ = false;
    // Copied before the next Begin resets stats_, so the figures of the finished frame stay
    // readable while a new one is drawn.
    lastStats_ = stats_;
    Present();
}

// Hands the batch to SDL as a single draw call. SDL may only queue it, which sdlPending_ records:
// the pixels are certain to be in the target only after SDL_RenderFlush. batchTexture_ stays
// bound, so more geometry with the same texture can follow.
void RenderBackend::Flush() {
    if (!renderer_ || indices_.empty()) return;
    SDL_RenderGeometry(renderer_, batchTexture_, vertices_.data(), static_cast<int>(vertices_.size()), indices_.data(),
                       static_cast<int>(indices_.size()));
    sdlPending_ = true;
    ++stats_.drawCalls;
    stats_.vertices += static_cast<int>(vertices_.size());
    vertices_.clear();
    indices_.clear();
}

void RenderBackend::SetClip(const Rect* clip) {
    if (!renderer_) return;
    if (!clip) {
        if (!clipOn_) return;
        Flush();
        clipOn_ = false;
        SDL_RenderSetClipRect(renderer_, nullptr);
        return;
    }
    // Rounds outwards, so a pixel that the clip only partly covers is still drawn. A clip with x =
    // 10.4 and width 5.2 ends at 15.6 and becomes pixels 10 to 15: x = 10, w = 6.
    int x0 = static_cast<int>(std::floor(clip->x)), y0 = static_cast<int>(std::floor(clip->y));
    int x1 = static_cast<int>(std::ceil(clip->x + clip->width)), y1 = static_cast<int>(std::ceil(clip->y + clip->height));
    SDL_Rect r{x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
    if (clipOn_ && r.x == clip_.x && r.y == clip_.y && r.w == clip_.w && r.h == clip_.h) return;
    // What is queued was meant for the previous clip, so it has to be drawn before the clip
    // changes. The comparison above avoids splitting the batch when the same clip is set again.
    Flush();
    clipOn_ = true;
    // Stored before an empty clip is swapped for the off-screen one below. DirectClip therefore
    // sees the zero size and rejects direct blits too, and the comparison above still recognises
    // the same empty clip.
    clip_ = r;
    if (r.w == 0 || r.h == 0) r = {-2, -2, 1, 1};  // an empty clip shows nothing (SDL would clip nothing)
    SDL_RenderSetClipRect(renderer_, &r);
    sdlPending_ = true;
}

void RenderBackend::Bind(SDL_Texture* texture) {
    if (texture != batchTexture_) {
        Flush();
        batchTexture_ = texture;
    }
}

void RenderBackend::AddQuad(SDL_Texture* texture, const SDL_Vertex (&in)[4]) {
    if (!renderer_) return;
    Bind(texture);
    // Six is the worst case, a quad with unshared corners. base is taken after this line, since a
    // flush restarts the vertex numbering at zero.
    if (vertices_.size() + 6 > kBatchVertices) Flush();
    // Corners come as (u0, v0), (u1, v0), (u1, v1), (u0, v1). SDL's software
    // renderer draws two triangles that form an exactly axis-aligned rectangle
    // as a plain blit (fast and texel-exact, where its triangle path may
    // sample a texel off) when the shared edge runs from the top-left to the
    // bottom-right corner. So corners within a thousandth of a pixel of
    // axis-aligned are made exactly so and split along that diagonal. The
    // blit only knows flips: a quad turned by 90 or 270 degrees would come out
    // mirrored, so those get unshared corners and are drawn as triangles.
    SDL_Vertex v[4] = {in[0], in[1], in[2], in[3]};
    auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
    bool aligned = same(v[0].position.y, v[1].position.y) && same(v[1].position.x, v[2].position.x) &&
                   same(v[2].position.y, v[3].position.y) && same(v[3].position.x, v[0].position.x);
    bool transposed = same(v[0].position.x, v[1].position.x) && same(v[1].position.y, v[2].position.y) &&
                      same(v[2].position.x, v[3].position.x) && same(v[3].position.y, v[0].position.y);
    // Each corner takes the exact coordinate of a neighbour, so edges at y = 10 and y = 10.0004
    // end up with the same value.
    if (aligned) {
        v[1].position.y = v[0].position.y;
        v[2].position.x = v[1].position.x;
        v[3].position.y = v[2].position.y;
        v[3].position.x = v[0].position.x;
    }
    int base = static_cast<int>(vertices_.size());
    if (transposed && !aligned) {
        const SDL_Vertex six[6] = {v[0], v[1], v[2], v[2], v[3], v[0]};
        vertices_.insert(vertices_.end(), six, six + 6);
        for (int i = 0; i < 6; ++i) indices_.push_back(base + i);
        return;
    }
    // A quad mirrored left to right has v[0] at the top right and v[1] at the top left, so first
    // becomes 1. The triangles are then 1, 2, 3 and 3, 0, 1, which share the diagonal from the
    // top-left corner v[1] to the bottom-right corner v[3].
    int first = 0;  // the corner the shared diagonal starts from
    if (aligned)
        for (int i = 1; i < 4; ++i)
            if (v[i].position.x <= v[first].position.x && v[i].position.y <= v[first].position.y) first = i;
    vertices_.insert(vertices_.end(), v, v + 4);
    const int idx[6] = {base + first, base + (first + 1) % 4, base + (first + 2) % 4,
                        base + (first + 2) % 4, base + (first + 3) % 4, base + first};
    indices_.insert(indices_.end(), idx, idx + 6);
}

// Chooses the cheapest way to draw an image quad. With a software renderer it first tries to write
// into the target directly, then to use a mirrored texture. Whatever is left goes through the
// ordinary batch with the plain texture.
void RenderBackend::AddImageQuad(const Image& image, bool silhouette, const SDL_Vertex (&corners)[4]) {
    if (!renderer_) return;
    if (software_) {
        const SDL_Vertex* v = corners;
        auto same = [](float a, float b) { return std::fabs(a - b) < 1e-3f; };
        bool aligned = same(v[0].position.y, v[1].position.y) && same(v[1].position.x, v[2].position.x) &&
                       same(v[2].position.y, v[3].position.y) && same(v[3].position.x, v[0].position.x);
        // The direct blits take one colour for the whole quad, so corners of different colours
        // have to go through SDL, which interpolates them.
        bool uniform = true;
        for (int i = 1; i < 4; ++i) {
            const SDL_Color &a = v[0].color, &b = v[i].color;
            uniform = uniform && a.r == b.r && a.g == b.g && a.b == b.b && a.a == b.a;
        }
        int tl = 0;  // the on-screen top-left corner of an aligned quad
        if (aligned)
            for (int i = 1; i < 4; ++i)
                if (v[i].position.x <= v[tl].position.x + 1e-3f && v[i].position.y <= v[tl].position.y + 1e-3f) tl = i;
        // A false result means that nothing was drawn, for example because the corners form no
        // parallelogram, and the quad goes on to the texture path. True also covers quads that
        // touch no pixel.
        if (uniform && DirectTarget()) {
            if (aligned ? BlitDirect(image, silhouette, corners, tl) : BlitAffine(image, silhouette, corners)) return;
        }
        if (aligned && uniform) {
            // A software renderer on a window: mirrored quads from mirrored textures stay plain blits.
            const SDL_Vertex &a = v[tl], &b = v[(tl + 2) % 4];
            // Texture coordinates that fall from the on-screen top left to the bottom right mean a
            // mirrored image. The mirrored texture reverses them: a u running from 0.75 to 0.25
            // becomes 0.25 to 0.75 and picks the same texels in the same places.
            bool mx = a.tex_coord.x > b.tex_coord.x, my = a.tex_coord.y > b.tex_coord.y;
            if (mx || my) {
                SDL_Vertex m[4] = {v[0], v[1], v[2], v[3]};
                for (SDL_Vertex& q : m) {
                    if (mx) q.tex_coord.x = 1 - q.tex_coord.x;
                    if (my) q.tex_coord.y = 1 - q.tex_coord.y;
                }
                if (SDL_Texture* t = TextureOf(image, silhouette, mx, my)) AddQuad(t, m);
                return;
            }
        }
    }
    if (SDL_Texture* t = TextureOf(image, silhouette)) AddQuad(t, corners);
}

// Must run before pixels are written directly. Anything still waiting in the batch or in SDL's
// queue was drawn earlier and belongs underneath; executed later, it would cover the new pixels.
// The blits call this only once they know they have pixels to write, so hidden sprites do not
// break up the batch.
void RenderBackend::SyncForDirect() {
    Flush();
    if (sdlPending_) {
        SDL_RenderFlush(renderer_);
        sdlPending_ = false;
    }
}

namespace {

// floor and ceil without a library call (the build targets plain x86-64).
inline int FastFloor(float f) {
    f = std::clamp(f, -1e9f, 1e9f);  // screen coordinates; keeps the conversion defined
    int i = static_cast<int>(f);
    // The conversion cuts towards zero, which is one too high for negative fractions. For -2.3 it
    // gives -2, and since -2.3 < -2 the comparison takes off one more and yields -3.
    return i - (f < static_cast<float>(i));
}
inline int FastCeil(float f) { return -FastFloor(-f); }

// x * y / 255, rounded, for 8-bit x and y.
inline std::uint32_t Mul255(std::uint32_t x, std::uint32_t y) {
    // Replaces the division by shifts. For 200 and 100, v is 20128, v >> 8 is 78, and 20206 >> 8
    // is 78, matching 20000 / 255 = 78.4 rounded.
    std::uint32_t v = x * y + 128;
    return (v + (v >> 8)) >> 8;
}

// One span of a direct blit onto an opaque target (the result stays opaque).
// `fetch(i)` gives the texel for the i-th pixel; it is called for every pixel in order.
template <bool kModAlpha, bool kTint, bool kSilhouette, class Fetch>
void BlendSpan(std::uint32_t* dst, int n, Fetch& fetch, SDL_Color c) {
    for (int i = 0; i < n; ++i) {
        // The texel is fetched before the transparent pixels are skipped, because the fetch in
        // BlitAffine advances its position on each call. Skipping the call would shift the rest of
        // the row.
        std::uint32_t p = fetch(i);
        std::uint32_t a = p >> 24;
        if constexpr (kModAlpha) a = Mul255(a, c.a);
        if (a == 0) continue;
        if constexpr (kSilhouette) {
            p = 0xFFFFFFu;
        } else if constexpr (kTint) {
            p = Mul255((p >> 16) & 0xFF, c.r) << 16 | Mul255((p >> 8) & 0xFF, c.g) << 8 | Mul255(p & 0xFF, c.b);
        }
        if (a == 255) {
            dst[i] = p | 0xFF000000u;
            continue;
        }
        // Red and blue together, then green: colour * a + destination * (255 - a), over 255.
        std::uint32_t d = dst[i], inv = 255 - a;
        // Red and blue each have a 16-bit lane. A lane reaches at most 255 * 255 + 128 = 65153,
        // and 65407 after the next line's correction, so blue never carries into red. Source 255
        // over destination 0 at alpha 128 gives 32768 in its lane, and 128 after the shift.
        std::uint32_t rb = (p & 0xFF00FFu) * a + (d & 0xFF00FFu) * inv + 0x800080u;
        rb = ((rb + ((rb >> 8) & 0xFF00FFu)) >> 8) & 0xFF00FFu;
        std::uint32_t g = ((p >> 8) & 0xFFu) * a + ((d >> 8) & 0xFFu) * inv + 128;
        g = ((g + (g >> 8)) >> 8) & 0xFFu;
        dst[i] = 0xFF000000u | rb | g << 8;
    }
}

template <class Fetch>
void Blend(std::uint32_t* dst, int n, Fetch& fetch, SDL_Color c, bool silhouette) {
    const bool modAlpha = c.a != 255, tinted = !silhouette && (c.r != 255 || c.g != 255 || c.b != 255);
    if (silhouette) {
        // The flags are template arguments, so the tests are settled once per span and the pixel
        // loop carries only the multiplications it needs. A plain opaque sprite needs none of the
        // tint or alpha steps.
        if (modAlpha) BlendSpan<true, false, true>(dst, n, fetch, c);
        else BlendSpan<false, false, true>(dst, n, fetch, c);
    } else if (tinted) {
        if (modAlpha) BlendSpan<true, true, false>(dst, n, fetch, c);
        else BlendSpan<false, true, false>(dst, n, fetch, c);
    } else {
        if (modAlpha) BlendSpan<true, false, false>(dst, n, fetch, c);
        else BlendSpan<false, false, false>(dst, n, fetch, c);
    }
}

// Texel bounds of the image area a quad samples (so rounding never bleeds in a neighbour).
struct TexelBounds {
    int minU, maxU, minV, maxV;
    static TexelBounds Of(const SDL_Vertex (&v)[4], int iw, int ih) {
        float u0 = v[0].tex_coord.x, u1 = u0, t0 = v[0].tex_coord.y, t1 = t0;
        for (const SDL_Vertex& q : v) {
            u0 = std::min(u0, q.tex_coord.x), u1 = std::max(u1, q.tex_coord.x);
            t0 = std::min(t0, q.tex_coord.y), t1 = std::max(t1, q.tex_coord.y);
        }
        TexelBounds b;
        // The small tolerance absorbs rounding in the coordinates. With a width of 64 and u from
        // 0.25 to 0.5, the bounds are floor(16.001) = 16 and ceil(31.999) - 1 = 31. The clamps
        // keep the range inside the image and at least one texel wide, even when the quad samples
        // a zero-width strip.
        b.minU = std::clamp(static_cast<int>(std::floor(u0 * iw + 1e-3f)), 0, iw - 1);
        b.maxU = std::clamp(static_cast<int>(std::ceil(u1 * iw - 1e-3f)) - 1, b.minU, iw - 1);
        b.minV = std::clamp(static_cast<int>(std::floor(t0 * ih + 1e-3f)), 0, ih - 1);
        b.maxV = std::clamp(static_cast<int>(std::ceil(t1 * ih - 1e-3f)) - 1, b.minV, ih - 1);
        return b;
    }
};

}  // namespace

// The common case offscreen: an axis-aligned, uniformly tinted quad written
// straight into the target with nearest sampling and the same blend as SDL
// (colour * alpha + destination * (1 - alpha)). It skips SDL's per-copy
// work, which costs more than the pixels for small sprites.
bool RenderBackend::BlitDirect(const Image& image, bool silhouette, const SDL_Vertex (&v)[4], int tl) {
    SDL_Surface* target = DirectTarget();
    if (!target || !image.Surface()) return false;
    // Corner tl is the top left on screen and the one two further on lies opposite, whichever way
    // the image is flipped. A mirrored quad simply gets a negative du or dv below.
    const SDL_Vertex &a = v[tl], &b = v[(tl + 2) % 4];
    float x0 = a.position.x, y0 = a.position.y, x1 = b.position.x, y1 = b.position.y;
    // Written with negations so that a NaN coordinate also counts as nothing covered.
    if (!(x1 > x0) || !(y1 > y0)) return true;  // nothing covered
    // Pixels whose centres lie inside, clipped to the target and clip rectangle.
    int sx0 = FastCeil(x0 - 0.5f), sx1 = FastCeil(x1 - 0.5f);
    int sy0 = FastCeil(y0 - 0.5f), sy1 = FastCeil(y1 - 0.5f);
    int cx0, cy0, cx1, cy1;
    DirectClip(cx0, cy0, cx1, cy1);
    sx0 = std::max(sx0, cx0), sx1 = std::min(sx1, cx1), sy0 = std::max(sy0, cy0), sy1 = std::min(sy1, cy1);
    if (sx0 >= sx1 || sy0 >= sy1) return true;
    SyncForDirect();

    const int iw = image.Width(), ih = image.Height();
    const TexelBounds tb = TexelBounds::Of(v, iw, ih);
    const float u0 = a.tex_coord.x * iw, u1 = b.tex_coord.x * iw;
    const float t0 = a.tex_coord.y * ih, t1 = b.tex_coord.y * ih;
    const float du = (u1 - u0) / (x1 - x0), dv = (t1 - t0) / (y1 - y0);
    const int n = sx1 - sx0;
    columnTexels_.resize(static_cast<size_t>(n));
    // The column of texels is the same for each row, so it is worked out once and looked up
    // afterwards. Sampling uses pixel centres, hence the 0.5, and the bounds catch a result that
    // rounding pushes past the edge.
    for (int x = sx0; x < sx1; ++x)
        columnTexels_[x - sx0] = std::clamp((FastFloor(u0 + (x + 0.5f - x0) * du)), tb.minU, tb.maxU);
    const int* cols = columnTexels_.data();
    for (int y = sy0; y < sy1; ++y) {
        int t = std::clamp((FastFloor(t0 + (y + 0.5f - y0) * dv)), tb.minV, tb.maxV);
        const std::uint32_t* src = image.Row(t);
        auto fetch = [src, cols](int i) { return src[cols[i]]; };
        Blend(TargetRow(target, y) + sx0, n, fetch, a.color, silhouette);
    }
    ++stats_.directBlits;
    return true;
}

// Any other parallelogram (turned, sheared, mirrored): per row, the span of
// pixel centres inside it, then texels by stepping the inverse mapping.
bool RenderBackend::BlitAffine(const Image& image, bool silhouette, const SDL_Vertex (&v)[4]) {
    SDL_Surface* target = DirectTarget();
    if (!target || !image.Surface()) return false;
    const Vec2 p0{v[0].position.x, v[0].position.y};
    const Vec2 e1{v[1].position.x - p0.x, v[1].position.y - p0.y};  // along u
    const Vec2 e2{v[3].position.x - p0.x, v[3].position.y - p0.y};  // along v
    // Only true parallelograms with an affine texture mapping.
    auto off = [](float a, float b) { return std::fabs(a - b) > 1e-2f; };
    // In a parallelogram both diagonals have the same midpoint, so the sums of opposite corners
    // agree. The same must hold for the texture coordinates, because the mapping below is built
    // from corners 0, 1 and 3 alone and takes corner 2 for granted.
    if (off(v[0].position.x + v[2].position.x, v[1].position.x + v[3].position.x) ||
        off(v[0].position.y + v[2].position.y, v[1].position.y + v[3].position.y) ||
        off(v[0].tex_coord.x + v[2].tex_coord.x, v[1].tex_coord.x + v[3].tex_coord.x) ||
        off(v[0].tex_coord.y + v[2].tex_coord.y, v[1].tex_coord.y + v[3].tex_coord.y))
        return false;
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) < 1e-6f) return true;  // no area
    // (s, t) of a screen point: s along e1, t along e2, both in [0, 1) inside.
    const float sa = e2.y / det, sb = -e2.x / det, ta = -e1.y / det, tb = e1.x / det;

    float minX = p0.x, maxX = p0.x, minY = p0.y, maxY = p0.y;
    for (const SDL_Vertex& q : v) {
        minX = std::min(minX, q.position.x), maxX = std::max(maxX, q.position.x);
        minY = std::min(minY, q.position.y), maxY = std::max(maxY, q.position.y);
    }
    int cx0, cy0, cx1, cy1;
    DirectClip(cx0, cy0, cx1, cy1);
    int ry0 = std::max(cy0, FastCeil(minY - 0.5f));
    int ry1 = std::min(cy1, FastCeil(maxY - 0.5f));
    // A generous first range, one pixel wider on either side. The exact span of each row comes
    // from the limits below.
    int rx0 = std::max(cx0, FastFloor(minX) - 1), rx1 = std::min(cx1, FastCeil(maxX) + 1);
    if (ry0 >= ry1 || rx0 >= rx1) return true;
    SyncForDirect();

    const int iw = image.Width(), ih = image.Height();
    const TexelBounds bounds = TexelBounds::Of(v, iw, ih);
    const float T0u = v[0].tex_coord.x * iw, T0v = v[0].tex_coord.y * ih;
    const float dUs = (v[1].tex_coord.x - v[0].tex_coord.x) * iw, dVs = (v[1].tex_coord.y - v[0].tex_coord.y) * ih;
    const float dUt = (v[3].tex_coord.x - v[0].tex_coord.x) * iw, dVt = (v[3].tex_coord.y - v[0].tex_coord.y) * ih;
    const std::uint8_t* pixels = static_cast<const std::uint8_t*>(image.Surface()->pixels);
    const int pitch = image.Surface()->pitch;

    for (int y = ry0; y < ry1; ++y) {
        const float qy = y + 0.5f - p0.y;
        // s(x) = sa * qx + sb * qy, t(x) = ta * qx + tb * qy with qx = x + 0.5 - p0.x.
        float lo = rx0 + 0.5f - p0.x, hi = rx1 - 0.5f - p0.x + 1e-4f;  // qx range of candidate centres
        auto limit = [&](float k, float c) {  // keep qx with 0 <= k * qx + c < 1
            if (std::fabs(k) < 1e-9f) {
                // With k near zero the value is the same along the whole row, so the row is either
                // unrestricted or empty. Since lo only grows and hi only shrinks, a row emptied
                // here stays empty after the second limit.
                if (c < 0 || c >= 1) hi = lo - 1;
                return;
            }
            // The positions where the value reaches 0 and 1. For a negative k they swap roles, so
            // b becomes the lower end. The 1e-5 / k keeps the end at 1 open, so pixels on an edge
            // shared by two quads are not drawn by both.
            float a = (0 - c) / k, b = (1 - c) / k;
            if (k > 0) {
                lo = std::max(lo, a);
                hi = std::min(hi, b - 1e-5f / k);
            } else {
                lo = std::max(lo, b + 1e-5f / -k);
                hi = std::min(hi, a);
            }
        };
        limit(sa, sb * qy);
        limit(ta, tb * qy);
        if (hi < lo) continue;
        // Back from offsets to pixel numbers: the first centre at or after lo and one past the
        // last centre at or before hi. The clamps to rx0 and rx1 keep the writes inside the target
        // whatever the rounding did.
        int x0 = std::max(rx0, FastCeil(lo + p0.x - 0.5f));
        int x1 = std::min(rx1, FastFloor(hi + p0.x - 0.5f) + 1);
        if (x0 >= x1) continue;
        const float qx = x0 + 0.5f - p0.x;
        const float s = sa * qx + sb * qy, t = ta * qx + tb * qy;
        // Texel position in 16.16 fixed point, stepped per pixel.
        constexpr float kOne = 65536.0f;
        auto fixed = [](float f) { return static_cast<std::int32_t>(std::lround(f * kOne)); };
        // The start is computed afresh for each row, so the rounding error of du and dw builds up
        // only along one span. A position of 1.5 texels is stored as 98304, and shifting it right
        // by 16 gives texel 1.
        std::int32_t u = fixed(T0u + s * dUs + t * dUt), w = fixed(T0v + s * dVs + t * dVt);
        const std::int32_t du = fixed(sa * dUs + ta * dUt), dw = fixed(sa * dVs + ta * dVt);
        const int minU = bounds.minU, maxU = bounds.maxU, minV = bounds.minV, maxV = bounds.maxV;
        auto fetch = [&](int) {
            // The shift rounds negative positions down, so a start slightly left of the area
            // becomes -1 and is clamped to the first allowed texel.
            int tu = std::clamp(u >> 16, minU, maxU), tv = std::clamp(w >> 16, minV, maxV);
            u += du;
            w += dw;
            return reinterpret_cast<const std::uint32_t*>(pixels + tv * pitch)[tu];
        };
        Blend(TargetRow(target, y) + x0, x1 - x0, fetch, v[0].color, silhouette);
    }
    ++stats_.directBlits;
    return true;
}

// Direct writes do not pass through SDL, so its clip rectangle has no effect on them and clip_ is
// applied here. The result is half open, and x0 >= x1 or y0 >= y1 means that nothing is visible.
// Without a target it is empty.
void RenderBackend::DirectClip(int& x0, int& y0, int& x1, int& y1) const {
    SDL_Surface* target = DirectTarget();
    x0 = 0, y0 = 0, x1 = target ? target->w : 0, y1 = target ? target->h : 0;
    if (clipOn_) {
        x0 = std::max(x0, clip_.x), y0 = std::max(y0, clip_.y);
        x1 = std::min(x1, clip_.x + clip_.w), y1 = std::min(y1, clip_.y + clip_.h);
    }
}

std::uint32_t* RenderBackend::TargetRow(SDL_Surface* target, int y) {
    return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(target->pixels) + y * target->pitch);
}

void RenderBackend::AddTriangles(SDL_Texture* texture, const SDL_Vertex* vertices, int vertexCount, const int* indices,
                                 int indexCount) {
    if (!renderer_ || vertexCount <= 0 || indexCount <= 0) return;
    Bind(texture);
    // A mesh too large for the batch goes to SDL on its own. Bind flushes only when the texture
    // changes, so the explicit Flush is needed to draw earlier geometry with the same texture
    // first.
    if (static_cast<size_t>(vertexCount) > kBatchVertices || static_cast<size_t>(indexCount) > kBatchIndices) {
        Flush();
        SDL_RenderGeometry(renderer_, texture, vertices, vertexCount, indices, indexCount);
        sdlPending_ = true;
        ++stats_.drawCalls;
        stats_.vertices += vertexCount;
        return;
    }
    if (vertices_.size() + vertexCount > kBatchVertices || indices_.size() + indexCount > kBatchIndices) Flush();
    int base = static_cast<int>(vertices_.size());
    vertices_.insert(vertices_.end(), vertices, vertices + vertexCount);
    // The caller's indices count from its own first vertex. With 8 vertices already queued, index
    // 2 becomes 10.
    for (int i = 0; i < indexCount; ++i) indices_.push_back(base + indices[i]);
}

SDL_Texture* RenderBackend::TextureOf(const Image& image, bool silhouette, bool mirrorX, bool mirrorY) {
    if (!renderer_ || !image.Surface()) return nullptr;
    // Ids index the table directly. The growth of 64 extra slots saves a resize for each new
    // image, and it must come before the reference e is taken, since resizing may move the
    // entries.
    if (image.Id() >= textures_.size()) textures_.resize(image.Id() + 64);
    TextureEntry& e = textures_[image.Id()];
    // Each combination has its own slot from 0 to 7, so a silhouette mirrored left to right uses 4
    // + 1 = 5. A slot is created and refreshed only when it is asked for.
    const int variant = (silhouette ? 4 : 0) + (mirrorY ? 2 : 0) + (mirrorX ? 1 : 0);
    SDL_Texture*& tex = e.texture[variant];
    std::uint32_t& rev = e.revision[variant];
    if (tex && rev == image.Revision()) return tex;
    if (tex) Flush();  // queued geometry may still use the old pixels
    const int w = image.Width(), h = image.Height();
    if (!tex) {
        tex = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, w, h);
        if (!tex) {
            log::Error("cannot make a texture for " + image.Source() + ": " + SDL_GetError());
            return nullptr;
        }
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    }
    uploadBuffer_.resize(static_cast<size_t>(w) * h);
    for (int y = 0; y < h; ++y) {
        const std::uint32_t* row = image.Row(mirrorY ? h - 1 - y : y);
        std::uint32_t* out = uploadBuffer_.data() + static_cast<size_t>(y) * w;
        for (int x = 0; x < w; ++x) {
            std::uint32_t p = row[mirrorX ? w - 1 - x : x];
            // Sets the colour to white and leaves the alpha byte alone, so the outline of the
            // image is kept.
            out[x] = silhouette ? (p | 0x00FFFFFFu) : p;
        }
    }
    SDL_UpdateTexture(tex, nullptr, uploadBuffer_.data(), w * 4);
    // Recorded only after the upload. Until the image's revision changes again, later calls return
    // the texture without touching its pixels.
    rev = image.Revision();
    return tex;
}

const RenderBackend::GlyphEntry& RenderBackend::GlyphFor(Font& font, const Font::Glyph& glyph) {
    static const GlyphEntry none;
    if (!atlas_) return none;
    return atlas_->Get(font, glyph);
}

// Returns a new surface that the caller must free with SDL_FreeSurface, or null on failure. The
// flush brings in what has been drawn so far, so it can be used in the middle of a frame.
SDL_Surface* RenderBackend::Capture() {
    if (!renderer_) return nullptr;
    Flush();
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

bool RenderBackend::ReadPixel(int x, int y, std::uint8_t rgba[4]) {
    if (!renderer_ || x < 0 || y < 0 || x >= width_ || y >= height_) return false;
    Flush();
    SDL_RenderFlush(renderer_);
    SDL_Rect r{x, y, 1, 1};
    std::uint32_t p = 0;
    if (SDL_RenderReadPixels(renderer_, &r, SDL_PIXELFORMAT_ARGB8888, &p, 4) != 0) return false;
    // The pixel is read as one ARGB number and split by shifts, so the byte order of the machine
    // does not matter: 0xFF102030 gives 16, 32, 48 and 255.
    rgba[0] = (p >> 16) & 0xFF;
    rgba[1] = (p >> 8) & 0xFF;
    rgba[2] = p & 0xFF;
    rgba[3] = (p >> 24) & 0xFF;
    return true;
}

bool RenderBackend::SavePng(const std::string& path, std::string* error) {
    SDL_Surface* s = Capture();
    if (!s) {
        if (error) *error = std::string("cannot read the frame back: ") + SDL_GetError();
        return false;
    }
    // The frame is opaque; a PNG reader should not see the target's alpha.
    for (int y = 0; y < s->h; ++y) {
        auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) row[x] |= 0xFF000000u;
    }
    std::filesystem::path p(path);
    if (p.has_parent_path()) files::MakeDirs(p.parent_path().string());
    // Encoded in memory, then put in place like every crash-safe write (a
    // device at the path is refused, a link is written through).
    std::vector<std::uint8_t> png;
    // A small SDL stream that appends to the vector. It only takes output in sequence, so read
    // gives nothing and seek just reports the end. The png vector must outlive it, because the
    // stream keeps a bare pointer.
    SDL_RWops* rw = SDL_AllocRW();
    bool ok = rw != nullptr;
    if (rw) {
        rw->type = SDL_RWOPS_UNKNOWN;
        rw->hidden.unknown.data1 = &png;
        rw->size = [](SDL_RWops* ctx) -> Sint64 {
            return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1)->size());
        };
        rw->seek = [](SDL_RWops* ctx, Sint64, int) -> Sint64 {
            return static_cast<Sint64>(static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1)->size());
        };
        rw->read = [](SDL_RWops*, void*, size_t, size_t) -> size_t { return 0; };
        rw->write = [](SDL_RWops* ctx, const void* data, size_t size, size_t num) -> size_t {
            auto* out = static_cast<std::vector<std::uint8_t>*>(ctx->hidden.unknown.data1);
            const auto* b = static_cast<const std::uint8_t*>(data);
            out->insert(out->end(), b, b + size * num);
            return num;
        };
        rw->close = [](SDL_RWops* ctx) -> int {
            SDL_FreeRW(ctx);
            return 0;
        };
        // The final 1 asks SDL_image to close the stream, which runs the close function above and
        // frees rw, so it must not be used or freed again here.
        ok = IMG_SavePNG_RW(s, rw, 1) == 0;
        if (!ok && error) *error = IMG_GetError();
    } else if (error) {
        *error = SDL_GetError();
    }
    SDL_FreeSurface(s);
    // The file is touched only when encoding has succeeded, so a failed encode leaves an existing
    // picture as it was.
    if (ok) ok = files::WriteAtomic(path, png.data(), png.size(), error);
    return ok;
}

// ------------------------------------------------------------------ offscreen

OffscreenBackend::OffscreenBackend(int width, int height) : RenderBackend(Kind::Offscreen) {
    width = std::clamp(width, 1, 8192);
    height = std::clamp(height, 1, 8192);
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface_) {
        log::Error(std::string("cannot make the offscreen target: ") + SDL_GetError());
        return;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface_);
    if (!r) {
        log::Error(std::string("cannot make the software renderer: ") + SDL_GetError());
        // The surface stays in surface_ and the destructor frees it. With no renderer attached,
        // the drawing calls do nothing and the size is not set.
        return;
    }
    width_ = width;
    height_ = height;
    Attach(r);
}

OffscreenBackend::~OffscreenBackend() {
    // Fetched first because Detach clears the pointer. Then the order runs from user to used:
    // textures, the renderer that owns them, and last the surface that the renderer draws into.
    SDL_Renderer* r = Renderer();
    Detach();
    if (r) SDL_DestroyRenderer(r);
    if (surface_) SDL_FreeSurface(surface_);
}

// --------------------------------------------------------------------- window

WindowBackend::WindowBackend(const BackendSettings& settings) : RenderBackend(Kind::Window) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        log::Error(std::string("cannot start SDL video: ") + SDL_GetError());
        return;
    }
    videoStarted_ = true;
    logicalW_ = std::max(1, settings.width);
    logicalH_ = std::max(1, settings.height);
    // The largest whole multiple of the picture that fits the display, with
    // room left for the window's frame.
    constexpr int kFrameAllowance = 64;
    int scale = 1;
    SDL_Rect usable;
    if (SDL_GetDisplayUsableBounds(0, &usable) == 0)
        scale = LargestWholeScale(logicalW_, logicalH_, usable.w, usable.h - kFrameAllowance);
    Uint32 flags = SDL_WINDOW_SHOWN | (settings.resizable ? SDL_WINDOW_RESIZABLE : 0);
    window_ = SDL_CreateWindow(settings.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                               logicalW_ * scale, logicalH_ * scale, flags);
    if (!window_) {
        log::Error(std::string("cannot open a window: ") + SDL_GetError());
        return;
    }
    SDL_SetWindowMinimumSize(window_, logicalW_, logicalH_);
    Uint32 vsync = settings.vsync ? SDL_RENDERER_PRESENTVSYNC : 0;
    SDL_Renderer* r = nullptr;
    if (settings.accelerated) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | vsync);
    // Reached when acceleration is not wanted and also when the accelerated renderer could not be
    // made.
    if (!r) r = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
    if (!r) {
        log::Error(std::string("cannot make a renderer for the window: ") + SDL_GetError());
        return;
    }
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) == 0) log::Info(std::string("renderer: ") + info.name);
    // The game draws into this texture at its fixed logical size, and Present scales it to the
    // window. It is bound as the target before Attach, so the size and all later drawing refer to
    // the picture.
    target_ = SDL_CreateTexture(r, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, logicalW_, logicalH_);
    if (target_) {
        SDL_SetTextureScaleMode(target_, SDL_ScaleModeNearest);
        if (SDL_SetRenderTarget(r, target_) != 0) {
            SDL_DestroyTexture(target_);
            target_ = nullptr;
        }
    }
    if (!target_) log::Warning(std::string("the window draws unscaled (no picture texture): ") + SDL_GetError());
    Attach(r);
}

WindowBackend::~WindowBackend() {
    SDL_Renderer* r = Renderer();
    Detach();
    if (target_) SDL_DestroyTexture(target_);
    if (r) SDL_DestroyRenderer(r);
    if (window_) SDL_DestroyWindow(window_);
    if (videoStarted_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

ScreenFit WindowBackend::Fit() const {
    // The window's own pixels: with the picture bound as the target, the
    // renderer's output size would be the picture's.
    int w = 0, h = 0;
    if (window_) SDL_GetWindowSizeInPixels(window_, &w, &h);
    // Without a picture texture the frame is drawn at window size, so the fit is computed for a
    // picture as large as the window.
    if (!target_) return FitToWindow(w, h, w, h);
    return FitToWindow(logicalW_, logicalH_, w, h);
}

// Rewrites the event in place, from window units to pixels and then to picture coordinates. In a
// window of 640 units and 1280 pixels px is 2, so x = 100 is pixel 200 before the fit is undone.
// Without a picture texture the event stays as it is.
void WindowBackend::MapPointerEvent(SDL_Event& ev) const {
    if (!target_ || !window_) return;
    int winW = 0, winH = 0, outW = 0, outH = 0;
    SDL_GetWindowSize(window_, &winW, &winH);
    SDL_GetWindowSizeInPixels(window_, &outW, &outH);
    if (winW <= 0 || winH <= 0 || outW <= 0 || outH <= 0) return;
    const ScreenFit fit = FitToWindow(logicalW_, logicalH_, outW, outH);
    // Events come in window units; a high-density window has more pixels.
    const float px = static_cast<float>(outW) / winW, py = static_cast<float>(outH) / winH;
    auto toLogical = [&](int& x, int& y) {
        Vec2 p = WindowToLogical(fit, logicalW_, logicalH_, {x * px, y * py});
        x = static_cast<int>(p.x);
        y = static_cast<int>(p.y);
    };
    switch (ev.type) {
        case SDL_MOUSEMOTION:
            toLogical(ev.motion.x, ev.motion.y);
            // A movement has no origin, so only the scale applies and not the borders: 8 units at
            // px = 2 and a scale of 4 are 4 picture pixels.
            ev.motion.xrel = static_cast<int>(ev.motion.xrel * px / fit.scale);
            ev.motion.yrel = static_cast<int>(ev.motion.yrel * py / fit.scale);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: toLogical(ev.button.x, ev.button.y); break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Fingers are fractions of the window; they become fractions of the picture.
            Vec2 p = WindowToLogical(fit, logicalW_, logicalH_, {ev.tfinger.x * outW, ev.tfinger.y * outH});
            ev.tfinger.x = p.x / logicalW_;
            ev.tfinger.y = p.y / logicalH_;
            // Converts a fraction of the window to a fraction of the scaled picture. With 1000
            // pixels across, a scale of 4 and a picture 200 wide, the factor is 1000 / 800 = 1.25.
            ev.tfinger.dx *= static_cast<float>(outW) / (fit.scale * logicalW_);
            ev.tfinger.dy *= static_cast<float>(outH) / (fit.scale * logicalH_);
            break;
        }
        default: break;
    }
}

bool WindowBackend::IsFullscreen() const {
    // SDL_WINDOW_FULLSCREEN_DESKTOP contains this flag's bit, so the test also recognises the mode
    // that SetFullscreen uses.
    return window_ && (SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN) != 0;
}

void WindowBackend::SetFullscreen(bool fullscreen) {
    if (!window_ || fullscreen == IsFullscreen()) return;
    if (SDL_SetWindowFullscreen(window_, fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log::Warning(std::string("cannot change full screen: ") + SDL_GetError());
        return;
    }
    // Leaving full screen applies the size last given to ApplyMode. If none was chosen, SDL's own
    // restored size stays.
    if (!fullscreen && chosen_.width > 0) {
        SDL_SetWindowSize(window_, chosen_.width, chosen_.height);
        SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
    }
}

std::vector<WindowMode> WindowBackend::DisplayModes() const {
    std::vector<WindowMode> out;
    const int display = window_ ? std::max(0, SDL_GetWindowDisplayIndex(window_)) : 0;
    const int n = SDL_GetNumDisplayModes(display);
    for (int i = 0; i < n; ++i) {
        SDL_DisplayMode m;
        if (SDL_GetDisplayMode(display, i, &m) != 0 || m.w <= 0 || m.h <= 0) continue;
        WindowMode w{m.w, m.h, m.refresh_rate};
        // SDL lists a mode once per pixel format, so the same size and rate can turn up
        // repeatedly. On an error n is negative, the loop does not run and the list is empty.
        if (std::find(out.begin(), out.end(), w) == out.end()) out.push_back(w);
    }
    return out;
}

WindowMode WindowBackend::CurrentMode() const {
    // A chosen mode takes precedence over the window's actual size, even after the window has been
    // resized by hand.
    if (chosen_.width > 0) return chosen_;
    WindowMode m;
    if (!window_) return m;
    SDL_DisplayMode d;
    if (SDL_GetWindowDisplayMode(window_, &d) == 0) m.refreshRate = d.refresh_rate;
    if (IsFullscreen() && SDL_GetDesktopDisplayMode(std::max(0, SDL_GetWindowDisplayIndex(window_)), &d) == 0) {
        m.width = d.w;
        m.height = d.h;
    } else {
        SDL_GetWindowSize(window_, &m.width, &m.height);
    }
    return m;
}

void WindowBackend::ApplyMode(const WindowMode& mode, bool fullscreen) {
    if (!window_ || mode.width <= 0 || mode.height <= 0) return;
    // Stored before SetFullscreen, which reads it when leaving full screen. When entering, the
    // display keeps its desktop resolution, and the chosen size takes effect on the return to a
    // window.
    chosen_ = mode;
    if (!fullscreen && IsFullscreen()) {
        SetFullscreen(false);  // takes the chosen size
        return;
    }
    if (fullscreen) {
        SetFullscreen(true);
        return;
    }
    SDL_SetWindowSize(window_, mode.width, mode.height);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

void WindowBackend::SetVSync(bool on) {
    if (Renderer()) SDL_RenderSetVSync(Renderer(), on ? 1 : 0);
}

void WindowBackend::Present() {
    SDL_Renderer* r = Renderer();
    if (!target_) {
        SDL_RenderPresent(r);
        return;
    }
    // The picture has to be released as the target before it can be copied to the window. Clearing
    // to black first paints the borders that the fitted picture leaves free.
    SDL_SetRenderTarget(r, nullptr);
    SDL_SetRenderDrawColor(r, 0, 0, 0, 255);
    SDL_RenderClear(r);
    const ScreenFit fit = Fit();
    const SDL_Rect dst{fit.x, fit.y, fit.width, fit.height};
    SDL_RenderCopy(r, target_, nullptr, &dst);
    SDL_RenderPresent(r);
    // Back to the picture, so reading pixels reads what the game drew.
    SDL_SetRenderTarget(r, target_);
}

void WindowBackend::RefreshSize() {
    if (target_) {
        width_ = logicalW_;
        height_ = logicalH_;
        return;
    }
    int w = 0, h = 0;
    // If the size cannot be read or is zero, the last good size stays in place.
    if (Renderer() && SDL_GetRendererOutputSize(Renderer(), &w, &h) == 0 && w > 0 && h > 0) {
        width_ = w;
        height_ = h;
    }
}

std::unique_ptr<RenderBackend> CreateBackend(const BackendSettings& settings) {
    if (!settings.offscreen) {
        auto w = std::make_unique<WindowBackend>(settings);
        if (w->Ok()) return w;
        // The failed window backend is destroyed at the end of this block, which shuts its part of
        // SDL down before the offscreen one is made. The caller gets null only if that fails as
        // well.
        log::Warning("no window: drawing offscreen instead");
    }
    auto o = std::make_unique<OffscreenBackend>(settings.width, settings.height);
    if (o->Ok()) return o;
    return nullptr;
}

}  // namespace engine::render
