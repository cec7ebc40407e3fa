// The culling box cache: a box kept from an earlier frame must never hide
// something now on screen nor draw something now off it. Every case draws a
// frame (warming the cache), changes one thing and draws again; what is drawn
// must then match the renderer's own WorldBounds against the view.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "render_test_support.h"
#include "engine/render/particle_system.h"

namespace render_test {
namespace {

// A sprite renderer that counts its draws (caching as sprites do).
class CountedSprite : public SpriteRenderer {
    SPROUT_COMPONENT(CountedSprite)
public:
    int draws = 0;
    void Draw(Painter& p) override {
        ++draws;
        SpriteRenderer::Draw(p);
    }
};
SPROUT_REGISTER_COMPONENT(CountedSprite, engine::render::SpriteRenderer)

// A box set by hand, with the default caching: asked every frame.
class HandBox : public Renderer {
    SPROUT_COMPONENT(HandBox)
public:
    Rect box{};
    int draws = 0;
    void Draw(Painter&) override { ++draws; }
    bool WorldBounds(Rect& out) const override {
        out = box;
        return true;
    }
};
SPROUT_REGISTER_COMPONENT(HandBox, engine::render::Renderer)

// A box that follows its transform, and a setter that says so when it changes.
class SetterBox : public Renderer {
    SPROUT_COMPONENT(SetterBox)
public:
    SetterBox() { SetBoundsCaching(BoundsCaching::WithTransform); }
    int draws = 0;
    void SetHalfWidth(float w) {
        halfWidth_ = w;
        MarkBoundsChanged();
    }
    void Draw(Painter&) override { ++draws; }
    bool WorldBounds(Rect& out) const override {
        const Vec3 p = transform().Position();
        out = {p.x - halfWidth_, p.y - 0.5f, 2 * halfWidth_, 1};
        return true;
    }

private:
    float halfWidth_ = 0.5f;
};
SPROUT_REGISTER_COMPONENT(SetterBox, engine::render::Renderer)

class BoundsCache : public RenderFixture {
protected:
    // The view is 16 x 9 units about the origin: x from -8 to 8.
    // Made once: adding a sprite again under its name changes it in place,
    // which makes every box be taken again and would hide a stale one.
    const engine::render::Sprite* unit = SolidSprite("test/unit", 0xFFFF0000u, 10);  // 1 x 1 unit
    const engine::render::Sprite* wide = SolidSprite("test/wide", 0xFF00FF00u, 40);  // 4 x 4 units
    const engine::render::Sprite* Unit() const { return unit; }
    const engine::render::Sprite* Wide() const { return wide; }
    CountedSprite* Make(Vec3 at, const engine::render::Sprite* s, GameObject* parent = nullptr) {
        auto* go = GameObject::Create("sprite");
        if (parent) go->SetParent(parent, false);
        go->transform().SetLocalPosition(at);
        auto* sr = go->AddComponent<CountedSprite>();
        sr->sprite = s;
        return sr;
    }
    // Drawn in a frame now, and what an uncached check says it should be.
    struct Outcome {
        bool drawn, expected;
    };
    template <class R>
    Outcome Frame(R* r) {
        r->draws = 0;
        rs.RenderNow();
        Rect b;
        const bool expected =
            r->IsActiveAndEnabled() && r->WorldBounds(b) && RenderSystem::Overlaps(camera->ViewBounds(), b);
        return {r->draws == 1, expected};
    }
};

TEST_F(BoundsCache, AChangeAfterAFrameIsSeenAtTheNext) {
    struct Case {
        const char* what;
        // Makes the renderer; returns the change to make after the first frame.
        std::function<std::function<void()>(CountedSprite*&)> setUp;
    };
    const Case cases[] = {
        {"the object moves onto the screen",
         [&](CountedSprite*& r) {
             r = Make({30, 0, 0}, Unit());
             return [&r] { r->transform().SetPosition({0, 0, 0}); };
         }},
        {"the object moves off the screen",
         [&](CountedSprite*& r) {
             r = Make({0, 0, 0}, Unit());
             return [&r] { r->transform().Translate({30, 0, 0}); };
         }},
        {"a grandparent moves it onto the screen",
         [&](CountedSprite*& r) {
             auto* top = GameObject::Create("top");
             auto* mid = GameObject::Create("mid");
             mid->SetParent(top, false);
             top->transform().SetPosition({30, 0, 0});
             r = Make({0, 0, 0}, Unit(), mid);
             return [top] { top->transform().SetPosition({0, 0, 0}); };
         }},
        {"a parent's scale reaches it over the edge",
         [&](CountedSprite*& r) {
             auto* parent = GameObject::Create("parent");
             r = Make({9, 0, 0}, Unit(), parent);  // 8.5 .. 9.5
             return [parent] { parent->transform().SetLocalScale({0.9f, 1, 1}); };
         }},
        {"it is put under a parent that brings it on screen",
         [&](CountedSprite*& r) {
             auto* parent = GameObject::Create("parent");
             parent->transform().SetPosition({-30, 0, 0});
             r = Make({30, 0, 0}, Unit());
             return [&r, parent] { r->gameObject()->SetParent(parent, false); };
         }},
        {"a bigger sprite reaches over the edge without a move",
         [&](CountedSprite*& r) {
             r = Make({9.5f, 0, 0}, Unit());  // 9 .. 10; the wide one 7.5 .. 11.5
             return [&r, this] { r->sprite = Wide(); };
         }},
        {"the sprite is taken away",
         [&](CountedSprite*& r) {
             r = Make({0, 0, 0}, Unit());
             return [&r] { r->sprite = nullptr; };
         }},
        {"a sprite appears on an object that had none",
         [&](CountedSprite*& r) {
             r = Make({0, 0, 0}, nullptr);
             return [&r, this] { r->sprite = Unit(); };
         }},
        {"the tiled size grows over the edge",
         [&](CountedSprite*& r) {
             r = Make({9.5f, 0, 0}, Unit());
             r->drawMode = SpriteDrawMode::Tiled;
             r->size = {1, 1};
             return [&r] { r->size = {4, 1}; };
         }},
        {"tiled back to simple with a wide sprite",
         [&](CountedSprite*& r) {
             r = Make({9.5f, 0, 0}, Wide());
             r->drawMode = SpriteDrawMode::Tiled;
             r->size = {1, 1};
             return [&r] { r->drawMode = SpriteDrawMode::Simple; };
         }},
        {"a flip about an off-centre pivot",
         [&](CountedSprite*& r) {
             const engine::render::Sprite* s =
                 MakeSprite("test/left_pivot", 10, 10, [](int, int) { return 0xFFFFFFFFu; }, 10, {0, 0.5f});
             r = Make({8.5f, 0, 0}, s);  // 8.5 .. 9.5; flipped 7.5 .. 8.5
             return [&r] { r->flipX = true; };
         }},
        {"the sprite it shows grows in place in the library",
         [&](CountedSprite*& r) {
             r = Make({9.5f, 0, 0}, SolidSprite("test/grows", 0xFFFFFFFFu, 10));
             return [] { SolidSprite("test/grows", 0xFFFFFFFFu, 40); };
         }},
        {"it moves while disabled and is enabled again",
         [&](CountedSprite*& r) {
             r = Make({30, 0, 0}, Unit());
             return [&r, this] {
                 r->SetEnabled(false);
                 rs.RenderNow();
                 r->transform().SetPosition({0, 0, 0});
                 r->SetEnabled(true);
             };
         }},
        {"its object is deactivated",
         [&](CountedSprite*& r) {
             r = Make({0, 0, 0}, Unit());
             return [&r] { r->gameObject()->SetActive(false); };
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        CountedSprite* r = nullptr;
        std::function<void()> change = c.setUp(r);
        const Outcome before = Frame(r);
        EXPECT_EQ(before.drawn, before.expected) << "before the change";
        change();
        const Outcome after = Frame(r);
        EXPECT_NE(after.expected, before.expected) << "the case changes nothing";
        EXPECT_EQ(after.drawn, after.expected) << "after the change";
        GameObject::Destroy(r->gameObject());
        rt.Frames(1);
    }
}

TEST_F(BoundsCache, RenderersWhoseBoxesChangeByThemselves) {
    // A hand-set box (default caching), a setter that marks its box changed,
    // and particles: each goes from off the screen to on it without moving.
    auto* hand = GameObject::Create("hand")->AddComponent<HandBox>();
    hand->box = {30, 0, 1, 1};
    auto* setter = GameObject::Create("setter")->AddComponent<SetterBox>();
    setter->transform().SetPosition({9, 0, 0});
    auto* ps = GameObject::Create("sparks")->AddComponent<ParticleSystem>();
    ps->playOnAwake = false;
    ps->rateOverTime = 0;
    ps->startSpeed = 0;
    rs.RenderNow();
    EXPECT_EQ(hand->draws, 0);
    EXPECT_EQ(setter->draws, 0);
    EXPECT_EQ(rs.RenderersDrawn(), 0u);

    hand->box = {0, 0, 1, 1};
    setter->SetHalfWidth(2);
    ps->Emit(3);
    rs.RenderNow();
    EXPECT_EQ(hand->draws, 1);
    EXPECT_EQ(setter->draws, 1);
    EXPECT_EQ(rs.RenderersDrawn(), 3u) << "the particles were left out";

    ps->Clear();
    rs.RenderNow();
    EXPECT_EQ(rs.RenderersDrawn(), 2u) << "particles drawn after they were cleared";
}

TEST_F(BoundsCache, CreatedAndDestroyedRenderersKeepTheCacheInLine) {
    // Three on the screen, three off; the registry fills holes from its end,
    // so destroying the first ones moves the others' boxes along with them.
    std::vector<CountedSprite*> on, off;
    for (int i = 0; i < 3; ++i) {
        on.push_back(Make({static_cast<float>(i), 0, 0}, Unit()));
        off.push_back(Make({30.0f + static_cast<float>(i), 0, 0}, Unit()));
    }
    rs.RenderNow();
    EXPECT_EQ(rs.RenderersDrawn(), 3u);
    GameObject::Destroy(on[0]->gameObject());
    GameObject::Destroy(off[0]->gameObject());
    rt.Frames(1);
    // Created this frame, then moved before it is ever drawn.
    CountedSprite* fresh = Make({40, 0, 0}, Unit());
    fresh->transform().SetPosition({-3, 0, 0});
    for (CountedSprite* r : {on[1], on[2], off[1], off[2], fresh}) r->draws = 0;
    rs.RenderNow();
    EXPECT_EQ(rs.RenderersDrawn(), 3u);
    EXPECT_EQ(on[1]->draws + on[2]->draws + fresh->draws, 3);
    EXPECT_EQ(off[1]->draws + off[2]->draws, 0);
    // The moved-up ones still follow their own transforms.
    off[2]->transform().SetPosition({0, 2, 0});
    on[2]->transform().SetPosition({0, 30, 0});
    for (CountedSprite* r : {on[2], off[2]}) r->draws = 0;
    rs.RenderNow();
    EXPECT_EQ(off[2]->draws, 1);
    EXPECT_EQ(on[2]->draws, 0);
}

}  // namespace
}  // namespace render_test
