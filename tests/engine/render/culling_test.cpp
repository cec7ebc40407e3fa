// Culling: of the registered renderers only those the main camera's view box
// touches are drawn. Nothing off screen is drawn, nothing on screen is missed,
// also at the view's edges and with the camera turned; culled renderers still
// get their frame calls.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "render_test_support.h"

namespace render_test {
namespace {

// A renderer with a fixed world box that records whether it was drawn.
class BoxProbe : public Renderer {
    SPROUT_COMPONENT(BoxProbe)
public:
    Rect box{};
    int draws = 0, updates = 0;
    void Draw(Painter&) override { ++draws; }
    bool WorldBounds(Rect& out) const override {
        out = box;
        return true;
    }
    void Update() override { ++updates; }
};
SPROUT_REGISTER_COMPONENT(BoxProbe, engine::render::Renderer)

// Corners of a box and of the camera's (turned) view, for the exact overlap.
struct Quad {
    Vec2 p[4];
};
Quad Corners(const Rect& r) { return {{{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}}}; }
Quad ViewQuad(const Camera& cam) {
    Affine2D inv = cam.WorldToScreenMatrix().Inverse();
    const float w = kWidth, h = kHeight;
    return {{inv.Apply({0, 0}), inv.Apply({w, 0}), inv.Apply({w, h}), inv.Apply({0, h})}};
}
// Separating axes of two convex quads: true when they overlap (touching counts).
bool Overlap(const Quad& a, const Quad& b) {
    for (const Quad* q : {&a, &b})
        for (int i = 0; i < 4; ++i) {
            const Vec2 e = q->p[(i + 1) % 4] - q->p[i];
            const Vec2 n{-e.y, e.x};
            auto range = [n](const Quad& s) {
                float lo = 1e30f, hi = -1e30f;
                for (Vec2 v : s.p) {
                    const float d = v.x * n.x + v.y * n.y;
                    lo = std::min(lo, d), hi = std::max(hi, d);
                }
                return std::pair{lo, hi};
            };
            auto [alo, ahi] = range(a);
            auto [blo, bhi] = range(b);
            if (ahi < blo - 1e-4f || bhi < alo - 1e-4f) return false;
        }
    return true;
}

class Culling : public RenderFixture {
protected:
    std::vector<BoxProbe*> probes;
    // A grid of 0.5-unit boxes over 40 x 30 units around `centre`.
    void Grid(Vec2 centre) {
        for (float y = -15; y < 15; y += 0.75f)
            for (float x = -20; x < 20; x += 0.75f) {
                auto* p = GameObject::Create("probe")->AddComponent<BoxProbe>();
                p->box = {centre.x + x, centre.y + y, 0.5f, 0.5f};
                probes.push_back(p);
            }
    }
    void Check(const char* what) {
        for (BoxProbe* p : probes) p->draws = 0;
        rs.RenderNow();
        const Quad view = ViewQuad(*camera);
        const Rect box = camera->ViewBounds();
        size_t drawn = 0;
        for (BoxProbe* p : probes) {
            SCOPED_TRACE(testing::Message() << what << ": box at (" << p->box.x << ", " << p->box.y << ")");
            if (Overlap(Corners(p->box), view)) EXPECT_EQ(p->draws, 1) << "on screen but not drawn";
            if (!RenderSystem::Overlaps(box, p->box)) EXPECT_EQ(p->draws, 0) << "off the view box but drawn";
            drawn += static_cast<size_t>(p->draws);
        }
        EXPECT_EQ(rs.RenderersDrawn(), drawn);
        EXPECT_EQ(rs.RenderersDrawn() + rs.RenderersCulled(), Renderer::Registered().size());
        EXPECT_LT(drawn, probes.size() / 2) << "hardly anything was culled";
    }
};

TEST_F(Culling, DrawsExactlyWhatTheViewBoxTouchesTurnedOrNot) {
    struct Case {
        const char* what;
        Vec2 at;
        float degrees;
    };
    const Case cases[] = {
        {"centred", {0, 0}, 0},
        {"moved off the origin", {7.3f, -4.1f}, 0},
        {"turned by a shake", {0, 0}, 4},
        {"turned a lot", {2, 1}, 35},
        {"turned upside down", {0, 0}, 180},
    };
    Grid({0, 0});
    for (const Case& c : cases) {
        camera->transform().SetPosition({c.at.x, c.at.y, -10});
        camera->transform().SetLocalEulerAngles({0, 0, c.degrees});
        Check(c.what);
    }
}

TEST_F(Culling, BoxesOnTheViewEdgesAreDrawnAndJustBeyondAreNot) {
    // The view is 16 x 9 units centred on the origin.
    struct Case {
        Rect box;
        bool drawn;
    };
    const Case cases[] = {
        {{7.99f, 0, 1, 1}, true},         // by the right edge
        {{8.01f, 0, 1, 1}, false},       // just beyond it
        {{-8.99f, -5.49f, 1, 1}, true},  // over the bottom-left corner
        {{-9.5f, -6, 0.4f, 0.4f}, false},
        {{-20, -1, 40, 2}, true},        // wider than the view, its middle on screen
        {{0, 4.49f, 0.1f, 0.1f}, true},  // inside by the top edge
        {{0, 4.51f, 0.1f, 0.1f}, false},
    };
    std::vector<BoxProbe*> mine;
    for (const Case& c : cases) {
        auto* p = GameObject::Create("edge")->AddComponent<BoxProbe>();
        p->box = c.box;
        mine.push_back(p);
    }
    rs.RenderNow();
    for (size_t i = 0; i < mine.size(); ++i)
        EXPECT_EQ(mine[i]->draws, cases[i].drawn ? 1 : 0) << "box " << cases[i].box.x << ", " << cases[i].box.y;
}

TEST_F(Culling, CulledRenderersStillGetTheirFrameCalls) {
    auto* far = GameObject::Create("far")->AddComponent<BoxProbe>();
    far->box = {500, 500, 1, 1};
    rt.Frames(3);
    rs.RenderNow();
    EXPECT_EQ(far->draws, 0);
    EXPECT_EQ(far->updates, 3);
}

TEST_F(Culling, SpritesOutsideTheViewAreLeftOutOfTheDrawnPicture) {
    const Sprite* red = SolidSprite("test/red", 0xFFFF0000u);
    AddSprite("on", red, {0, 0, 0});
    AddSprite("off", red, {30, 0, 0});
    rs.RenderNow();
    EXPECT_EQ(rs.RenderersDrawn(), 1u);
    EXPECT_EQ(At({0, 0}), kRed);
    // Moving the camera onto the far one draws it and leaves the first out.
    camera->transform().SetPosition({30, 0, -10});
    EXPECT_EQ(Draw({30, 0}), kRed);
    EXPECT_EQ(rs.RenderersDrawn(), 1u);
}

}  // namespace
}  // namespace render_test
