// A known scene drawn offscreen and checked by pixel samples.
#include "render_test_support.h"

#include "engine/render/renderer.h"

namespace render_test {
namespace {

// The sprite is 1 x 1 around (2, 1), so it covers x 1.5 to 2.5 and y 0.5 to 1.5. Draw renders
// before it samples, while At and Pixel read the picture already there, so a change to the scene
// needs a new render before they can show it.
TEST_F(RenderFixture, SpriteColourAtItsCentreAndBackgroundElsewhere) {
    camera->backgroundColor = {0, 0, 1, 1};
    AddSprite("red", SolidSprite("test/red", 0xFFFF0000u), {2, 1, 0});
    EXPECT_EQ(Draw({2, 1}), kRed);
    EXPECT_EQ(At({2.4f, 1.4f}), kRed);   // still inside the 1 x 1 unit square
    EXPECT_EQ(At({2.6f, 1}), kBlue);     // just outside
    EXPECT_EQ(At({0, 0}), kBlue);
    EXPECT_EQ(Pixel(0, 0), kBlue);
}

// The sprite is green on the left and transparent on the right, so points a quarter unit either
// side of its centre tell the two orientations apart. Two mirrorings undo each other: flipX with
// an x scale of -1 gives the plain picture again.
TEST_F(RenderFixture, MirroringMovesAnAsymmetricShape) {
    struct Case {
        const char* name;
        std::function<void(SpriteRenderer&)> setup;
        bool mirrored;
    };
    const Case cases[] = {
        {"plain", [](SpriteRenderer&) {}, false},
        {"flipX", [](SpriteRenderer& s) { s.flipX = true; }, true},
        {"negative x scale", [](SpriteRenderer& s) { s.transform().SetLocalScale({-1, 1, 1}); }, true},
        {"turned (0, 180, 0)", [](SpriteRenderer& s) { s.transform().SetLocalEulerAngles({0, 180, 0}); }, true},
        {"flipX and negative scale cancel",
         [](SpriteRenderer& s) {
             s.flipX = true;
             s.transform().SetLocalScale({-1, 1, 1});
         },
         false},
        {"flipY keeps left and right", [](SpriteRenderer& s) { s.flipY = true; }, false},
    };
    const Sprite* sprite = LeftHalfSprite();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        SpriteRenderer* sr = AddSprite("s", sprite);
        c.setup(*sr);
        EXPECT_EQ(Draw({-0.25f, 0}), c.mirrored ? kBlack : kGreen);
        EXPECT_EQ(At({0.25f, 0}), c.mirrored ? kGreen : kBlack);
        // The next case adds its sprite at the same spot. Left active, this one could fill the
        // transparent half of the next and turn a black sample green.
        sr->gameObject()->SetActive(false);
    }
}

TEST_F(RenderFixture, RotationTurnsTheSprite) {
    SpriteRenderer* sr = AddSprite("s", LeftHalfSprite());
    // A counterclockwise quarter turn takes (x, y) to (-y, x), so the middle of the green half
    // moves from (-0.25, 0) to (0, -0.25).
    sr->transform().SetLocalEulerAngles({0, 0, 90});  // the left half now points down
    EXPECT_EQ(Draw({0, -0.25f}), kGreen);
    EXPECT_EQ(At({0, 0.25f}), kBlack);
}

// The sorting layer counts first, then sortingOrder, then depth, then creation, with the later
// sprite on top. Red is created first, so blue wins when nothing else differs, and a case that
// expects red shows that its setup made the difference.
TEST_F(RenderFixture, SortingDecidesWhichIsOnTop) {
    struct Case {
        const char* name;
        std::function<void(SpriteRenderer& red, SpriteRenderer& blue)> setup;
        Rgb top;
    };
    const Case cases[] = {
        {"same everything: the later one", [](SpriteRenderer&, SpriteRenderer&) {}, kBlue},
        {"higher order", [](SpriteRenderer& r, SpriteRenderer&) { r.sortingOrder = 16; }, kRed},
        {"later layer beats higher order",
         [](SpriteRenderer& r, SpriteRenderer& b) {
             r.sortingOrder = 100;
             b.SetSortingLayer("Effects");
         },
         kBlue},
        {"background layer below default",
         [](SpriteRenderer&, SpriteRenderer& b) { b.SetSortingLayer("Background"); }, kRed},
        {"nearer depth on top at equal order",
         [](SpriteRenderer& r, SpriteRenderer& b) {
             r.transform().SetPosition({0, 0, -1});
             b.transform().SetPosition({0, 0, 1});
         },
         kRed},
        {"order beats depth",
         [](SpriteRenderer& r, SpriteRenderer& b) {
             r.transform().SetPosition({0, 0, -1});
             b.sortingOrder = 1;
         },
         kBlue},
        {"a sorting group lifts its whole subtree",
         [](SpriteRenderer& r, SpriteRenderer& b) {
             auto* group = GameObject::Create("Group");
             auto* g = group->AddComponent<SortingGroup>();
             g->SetSortingLayer("Effects");
             // Under the group, red competes with outside renderers through the group's layer, so
             // neither its own -5 nor blue's 30000 matters.
             r.gameObject()->SetParent(group);
             r.sortingOrder = -5;  // only orders it inside the group
             b.sortingOrder = 30000;
         },
         kRed},
        {"a disabled group no longer counts",
         [](SpriteRenderer& r, SpriteRenderer&) {
             auto* group = GameObject::Create("Group");
             auto* g = group->AddComponent<SortingGroup>();
             g->SetSortingLayer("Effects");
             // With the group off, red counts with its own layer and order again. Those equal
             // blue's, so the later sprite wins as in the first case.
             g->SetEnabled(false);
             r.gameObject()->SetParent(group);
         },
         kBlue},
    };
    const Sprite* red = SolidSprite("test/red", 0xFFFF0000u);
    const Sprite* blue = SolidSprite("test/blue", 0xFF0000FFu);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The setups leave changed layers, depths and parents behind, so a case gets a new scene
        // and a new pair, with red created before blue.
        Runtime scope;  // its objects go with it
        scope.CreateScene("T");
        SpriteRenderer* r = AddSprite("red", red);
        SpriteRenderer* b = AddSprite("blue", blue);
        c.setup(*r, *b);
        rs.RenderNow();
        EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), c.top);
    }
}

// The result is the tinted texel times alpha plus the background times 1 - alpha. Red at 0.5 over
// blue gives 127.5 in both channels, hence 128 and 127 before tolerance. A tint of {2, 0.5, -1} is
// clamped to {1, 0.5, 0} and gives {255, 128, 0}. Flash replaces the tint's colour but keeps its
// alpha.
TEST_F(RenderFixture, TintAlphaFlashAndClamping) {
    struct Case {
        const char* name;
        Color background;
        Color tint;
        bool flash;
        Rgb expected;
    };
    const Case cases[] = {
        {"tint multiplies", {0, 0, 0, 1}, {1, 0, 0, 1}, false, kRed},
        {"half alpha over black", {0, 0, 0, 1}, {1, 1, 1, 0.5f}, false, {128, 128, 128}},
        {"half alpha over blue", {0, 0, 1, 1}, {1, 0, 0, 0.5f}, false, {128, 0, 127}},
        {"transparent", {0, 0, 1, 1}, {1, 1, 1, 0}, false, kBlue},
        {"above 1 is clamped", {0, 0, 0, 1}, {2, 0.5f, -1, 1}, false, {255, 128, 0}},
        {"flash draws white, tint off", {0, 0, 0, 1}, {1, 0, 0, 1}, true, kWhite},
        {"flash keeps the alpha", {0, 0, 0, 1}, {0, 0, 1, 0.5f}, true, {128, 128, 128}},
    };
    SpriteRenderer* sr = AddSprite("s", SolidSprite("test/white", 0xFFFFFFFFu));
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        camera->backgroundColor = c.background;
        sr->color = c.tint;
        sr->flash = c.flash;
        // The tolerance of 2 absorbs rounding in the blend. The Draw after << runs only when the
        // check fails, to print the colour found.
        EXPECT_TRUE(Near(Draw({0, 0}), c.expected, 2)) << Draw({0, 0});
    }
}

TEST_F(RenderFixture, FlashShowsTheSpritesShapeInWhite) {
    SpriteRenderer* sr = AddSprite("s", LeftHalfSprite());
    sr->flash = true;
    EXPECT_EQ(Draw({-0.25f, 0}), kWhite);
    EXPECT_EQ(At({0.25f, 0}), kBlack);  // transparent stays transparent
}

TEST_F(RenderFixture, TiledModeRepeatsAndMaterialOffsetScrolls) {
    // Tiled over 3 x 1 units from the sprite's pivot (centre): x from -1.5 to 1.5.
    SpriteRenderer* sr = AddSprite("s", LeftHalfSprite());
    sr->drawMode = SpriteDrawMode::Tiled;
    // A height of 0 leaves the sprite's own height in force, so this is one row of three copies.
    sr->size = {3, 0};
    rs.RenderNow();
    // The copies start at -1.5, -0.5 and 0.5, and these points are the middles of their green
    // halves. The black ones lie half a unit further right.
    for (float x : {-1.25f, -0.25f, 0.75f}) EXPECT_EQ(At({x, 0}), kGreen) << x;
    for (float x : {-0.75f, 0.25f, 1.25f}) EXPECT_EQ(At({x, 0}), kBlack) << x;
    // A fourth copy would have its green half here, so black shows that the tiling stops at the
    // given size.
    EXPECT_EQ(At({1.75f, 0}), kBlack);  // past the area
    Rect b;
    ASSERT_TRUE(sr->WorldBounds(b));
    EXPECT_NEAR(b.width, 3, 1e-4);

    // Half a sprite of offset swaps the halves; whole sprites change nothing.
    sr->drawMode = SpriteDrawMode::Simple;
    // The offset counts in whole sprites. At x = 0.25 the sprite is read at 0.75 + 0.5 = 1.25,
    // which wraps to 0.25, inside the green half.
    sr->materialOffset = {0.5f, 0};
    EXPECT_EQ(Draw({0.25f, 0}), kGreen);
    EXPECT_EQ(At({-0.25f, 0}), kBlack);
    sr->materialOffset = {3, 7};
    EXPECT_EQ(Draw({-0.25f, 0}), kGreen);
}

TEST_F(RenderFixture, NothingDrawnWithoutSpriteWhenDisabledOrInactive) {
    const Sprite* red = SolidSprite("test/red", 0xFFFF0000u);
    SpriteRenderer* sr = AddSprite("s", nullptr);
    EXPECT_EQ(Draw({0, 0}), kBlack);
    sr->sprite = red;
    EXPECT_EQ(Draw({0, 0}), kRed);
    sr->SetEnabled(false);
    EXPECT_EQ(Draw({0, 0}), kBlack);
    sr->SetEnabled(true);
    sr->gameObject()->SetActive(false);
    EXPECT_EQ(Draw({0, 0}), kBlack);
    // Active again before the destroy, so that the last black sample comes from the destruction
    // and not from the inactive object.
    sr->gameObject()->SetActive(true);
    GameObject::Destroy(sr->gameObject());
    // Destroy takes effect at the end of a frame, so one must pass before the draw. The pointer sr
    // is dead from here on.
    rt.Frame(1.0 / 60);
    EXPECT_EQ(Draw({0, 0}), kBlack);
}

TEST_F(RenderFixture, CameraPositionRotationAndSize) {
    AddSprite("s", LeftHalfSprite(), {3, 2, 0});
    camera->transform().SetPosition({3, 2, -10});
    EXPECT_EQ(Draw({3, 2}), kBlack);  // the right half is at the centre pixel's right
    EXPECT_EQ(Pixel(kWidth / 2 - 3, kHeight / 2), kGreen);
    // Turning the camera 180 degrees turns the picture too.
    camera->transform().SetLocalEulerAngles({0, 0, 180});
    rs.RenderNow();
    EXPECT_EQ(Pixel(kWidth / 2 + 3, kHeight / 2), kGreen);
    EXPECT_EQ(Pixel(kWidth / 2 - 3, kHeight / 2), kBlack);

    // Conversions round-trip; the view is orthographicSize high and aspect wide.
    camera->transform().SetLocalEulerAngles({0, 0, 30});
    camera->orthographicSize = 2;
    Vec2 w{3.7f, -1.2f};
    Vec2 back = camera->ScreenToWorldPoint(camera->WorldToScreenPoint(w));
    EXPECT_NEAR(back.x, w.x, 1e-4);
    EXPECT_NEAR(back.y, w.y, 1e-4);
    EXPECT_FLOAT_EQ(camera->aspect(), 16.0f / 9.0f);
    EXPECT_FLOAT_EQ(camera->ViewHalfWidth(), 2 * 16.0f / 9.0f);
    camera->transform().SetLocalEulerAngles({0, 0, 0});
    // The camera is still at (3, 2) and the view reaches 2 units up, to y = 4. Screen y counts
    // downwards, so that edge is 0.
    Vec2 top = camera->WorldToScreenPoint({3, 2 + 2});  // top centre of the view
    EXPECT_NEAR(top.x, kWidth / 2.0f, 1e-3);
    EXPECT_NEAR(top.y, 0, 1e-3);
    EXPECT_EQ(camera->transform().Position().z, -10);  // depth kept
}

TEST_F(RenderFixture, MainCameraIsTheFirstEnabledOne) {
    // Created after the fixture's camera, it stays second in line even after it has stood in:
    // enabling the first one takes the role back.
    auto* second = GameObject::Create("Second")->AddComponent<Camera>();
    EXPECT_EQ(Camera::Main(), camera);
    camera->SetEnabled(false);
    EXPECT_EQ(Camera::Main(), second);
    camera->SetEnabled(true);
    EXPECT_EQ(Camera::Main(), camera);
    camera->gameObject()->SetActive(false);
    second->gameObject()->SetActive(false);
    EXPECT_EQ(Camera::Main(), nullptr);
    // No camera: the background is black and the world is not drawn.
    AddSprite("s", SolidSprite("test/red", 0xFFFF0000u));
    rs.RenderNow();
    EXPECT_EQ(Pixel(kWidth / 2, kHeight / 2), kBlack);
}

// Visibility follows from the bounds and the camera, with no frame drawn. The view reaches x = 8,
// so at 8.4 the sprite's left edge, 7.9, is inside, and at 8.6 it is 8.1 and outside.
TEST_F(RenderFixture, IsVisibleAgainstTheMainCamera) {
    SpriteRenderer* sr = AddSprite("s", SolidSprite("test/red", 0xFFFF0000u));
    EXPECT_TRUE(sr->IsVisible());
    sr->transform().SetPosition({8.4f, 0, 0});  // half a unit wide: still touches the right edge at 8
    EXPECT_TRUE(sr->IsVisible());
    sr->transform().SetPosition({8.6f, 0, 0});
    EXPECT_FALSE(sr->IsVisible());
    // The sprite's top is at -4.6 and the view ends at -4.5. With the camera at y = -5 the view
    // runs from -9.5 to -0.5 and takes the sprite in.
    sr->transform().SetPosition({0, -5.1f, 0});
    EXPECT_FALSE(sr->IsVisible());
    camera->transform().SetPosition({0, -5, -10});
    EXPECT_TRUE(sr->IsVisible());
    sr->sprite = nullptr;
    EXPECT_FALSE(sr->IsVisible());
    // Put back so that the missing camera is the sole cause of the next false.
    sr->sprite = Sprites::Find("test/red");
    camera->SetEnabled(false);
    EXPECT_FALSE(sr->IsVisible());
}

TEST_F(RenderFixture, PivotPlacesTheSprite) {
    // Pivot at the bottom-left corner: the sprite covers (0, 0) to (1, 1).
    const Sprite* s = MakeSprite("test/corner", 10, 10, [](int, int) { return 0xFFFF0000u; }, 10, {0, 0});
    // Ten pixels at ten per unit make one unit, and the object's position is where the pivot goes.
    AddSprite("s", s);
    EXPECT_EQ(Draw({0.5f, 0.5f}), kRed);
    EXPECT_EQ(At({-0.5f, -0.5f}), kBlack);
}

TEST_F(RenderFixture, OnlyRequestedFramesAreDrawnOffscreen) {
    AddSprite("s", SolidSprite("test/red", 0xFFFF0000u));
    rt.Frames(5);
    EXPECT_EQ(rs.FramesDrawn(), 0u);
    // The next frame uses the request up, so the three frames after it leave the count at 1.
    rs.RequestRender();
    rt.Frame(1.0 / 60);
    EXPECT_EQ(rs.FramesDrawn(), 1u);
    EXPECT_EQ(rs.RenderersDrawn(), 1u);
    rt.Frames(3);
    EXPECT_EQ(rs.FramesDrawn(), 1u);
}

TEST_F(RenderFixture, ScreenLayersDrawAfterTheWorldInOrder) {
    struct Box : ScreenLayer {
        Color color;
        Rect rect;
        void DrawScreen(Painter& p) override { p.FillRect(rect, color); }
    };
    AddSprite("s", SolidSprite("test/red", 0xFFFF0000u));
    Box green, blue;
    green.color = {0, 1, 0, 1};
    green.rect = {70, 35, 20, 20};
    blue.color = {0, 0, 1, 1};
    blue.rect = {80, 45, 20, 20};
    // Added in reverse, so it is the order number and not the sequence of calls that puts blue on
    // top. Both boxes cover (85, 50), and only green covers (75, 40).
    rs.AddScreenLayer(&blue, 2);
    rs.AddScreenLayer(&green, 1);
    rs.RenderNow();
    EXPECT_EQ(Pixel(75, 40), kGreen);  // over the world sprite
    EXPECT_EQ(Pixel(85, 50), kBlue);   // the later layer on top
    // The boxes are registered by address and live on this test's stack, so they must be taken out
    // before it returns.
    rs.RemoveScreenLayer(&blue);
    rs.RemoveScreenLayer(&green);
    rs.RenderNow();
    EXPECT_EQ(Pixel(78, 43), kRed);
}

}  // namespace
}  // namespace render_test
