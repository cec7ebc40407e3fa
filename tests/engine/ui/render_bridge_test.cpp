/*
 * Renders UI into an offscreen target and reads single pixels back, to check that images, masks,
 * group alpha, text and world canvases arrive where the layout puts them. The fixture wires a
 * render system, a runtime, a camera and a screen canvas together. Tests add objects, call Draw to
 * run one frame and render it, and only then read pixels. Positions are set with y up from the
 * canvas centre, while pixels count y down from the top left.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/mask.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_render_bridge.h"
#include "engine/ui/ui_system.h"

using namespace engine;
using namespace engine::ui;

namespace {

render::BackendSettings Offscreen() {
    render::BackendSettings s;
    // The target's size has to match the screen size set by the fixture; the pixel coordinates in
    // the tests count on one canvas unit being one pixel.
    s.offscreen = true;
    s.width = 320;
    s.height = 180;
    return s;
}

struct Rgb {
    int r, g, b;
};

// An offscreen 320 x 180 target with a screen canvas of the same size.
struct UiOnScreen : ::testing::Test {
    render::RenderSystem rs{Offscreen()};  // outlives the runtime, which holds it
    Runtime rt;
    GameObject* canvas = nullptr;

    UiOnScreen() {
        log::SetStderrEnabled(false);
        UiSystem::SetScreenSize({320, 180});
        rt.SetActiveScene(rt.CreateScene("Test"));
        rt.AddSystem(&rs, engine::SystemOrder::Render);
        auto* cam = GameObject::Create("Camera")->AddComponent<render::Camera>();
        // Against black, light in a pixel comes from what the test itself draws, and half
        // transparent white reads as about half of 255.
        cam->backgroundColor = {0, 0, 0, 1};
        canvas = GameObject::Create("Canvas");
        canvas->AddComponent<Canvas>();
    }
    ~UiOnScreen() override {
        // Screen size and log output are static settings that outlive the fixture, so both are put
        // back.
        UiSystem::SetScreenSize({1920, 1080});
        log::SetStderrEnabled(true);
    }
    // A null parent means the fixture's canvas. The position is that of the box's centre relative
    // to its parent's centre.
    GameObject* Box(const std::string& name, GameObject* parent, Vec2 pos, Vec2 size, Color color) {
        GameObject* go = GameObject::Create(name, parent ? parent : canvas);
        RectTransform& r = EnsureRectTransform(*go);
        r.SetSizeDelta(size);
        r.SetAnchoredPosition(pos);
        go->AddComponent<Image>()->color = color;
        return go;
    }
    Rgb Pixel(int x, int y) {
        auto p = rs.ReadPixel(x, y);
        return {p.r, p.g, p.b};
    }
    // A failed ASSERT_TRUE returns from this helper only, which is why it has to be void; the
    // calling test carries on.
    void Draw() {
        rt.Frame(1.0 / 60);  // joins the renderer and lays out
        ASSERT_TRUE(rs.RenderNow());
    }
    // Pixels in a window rectangle brighter than `threshold` in the red channel.
    int Bright(int x0, int y0, int x1, int y1, int threshold = 128) {
        // The right and bottom edges are left out, so neighbouring rectangles can share an edge
        // without counting a pixel twice.
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = x0; x < x1; ++x) n += Pixel(x, y).r > threshold;
        return n;
    }
};

}  // namespace

TEST_F(UiOnScreen, ImagesMasksAndGroupsReachThePixels) {
    ASSERT_TRUE(rs.Ok());
    Box("Red", nullptr, {-80, 0}, {100, 100}, {1, 0, 0, 1});
    GameObject* window = Box("Window", nullptr, {80, 0}, {60, 60}, {0, 0, 1, 1});
    window->AddComponent<Mask>()->showMaskGraphic = false;
    Box("Green", window, {0, 0}, {200, 200}, {0, 1, 0, 1});
    GameObject* faded = Box("Faded", nullptr, {0, 60}, {20, 20}, {1, 1, 1, 1});
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Draw();
    // Window pixels, y down: the canvas centre is (160, 90).
    Rgb red = Pixel(80, 90);
    EXPECT_GT(red.r, 250);
    EXPECT_LT(red.g, 5);
    // The mask is centred at x = 240 and reaches 30 to each side, from 210 to 270. The green box
    // in it would span 140 to 340, so x = 280 below tests the clip and not the box's own edge.
    Rgb inside = Pixel(240, 90);
    EXPECT_GT(inside.g, 250);
    EXPECT_LT(inside.b, 5);  // the mask's own graphic is not drawn
    Rgb outside = Pixel(240 + 40, 90);  // the green box reaches here, the mask does not
    EXPECT_LT(outside.g, 5);
    // 60 units up from the centre is pixel row 90 - 60 = 30. White at alpha 0.5 over black gives
    // about 128.
    Rgb half = Pixel(160, 30);
    EXPECT_NEAR(half.r, 128, 4);
}

TEST_F(UiOnScreen, TransparentLettersLeaveNoInk) {
    GameObject* box = GameObject::Create("Text", canvas);
    RectTransform& r = EnsureRectTransform(*box);
    r.SetSizeDelta({300, 60});
    auto* text = box->AddComponent<Text>();
    text->fontSize = 40;
    text->color = {1, 1, 1, 1};
    // Keeps both words on one line even if the font makes them wider than the box.
    text->horizontalOverflow = HorizontalWrapMode::Overflow;
    text->SetText("MMMM WWWW");
    Draw();
    // The 300 x 60 box covers x 10 to 310 and y 60 to 120. The two halves meet at its middle, x =
    // 160, with one word expected in each.
    const int left = Bright(10, 60, 160, 120), right = Bright(160, 60, 310, 120);
    EXPECT_GT(left, 50);
    EXPECT_GT(right, 50);
    text->SetText("MMMM <color=#00000000>WWWW</color>");
    Draw();
    EXPECT_EQ(Bright(10, 60, 160, 120), left);  // the shown half is where it was
    EXPECT_EQ(Bright(160, 60, 310, 120), 0);
}

TEST_F(UiOnScreen, WorldCanvasesDrawThroughTheCamera) {
    GameObject* bubble = GameObject::Create("Bubble");
    auto* c = bubble->AddComponent<Canvas>();
    c->renderMode = RenderMode::WorldSpace;
    bubble->transform().SetPosition({2, 1, 0});
    // The 100 unit square becomes one world unit wide and high, so around (2, 1) it covers y from
    // 0.5 to 1.5; the point at 2.2 below is well clear of it.
    bubble->transform().SetLocalScale({0.01f, 0.01f, 1});  // 100 canvas units a world unit
    EnsureRectTransform(*bubble).SetSizeDelta({100, 100});
    bubble->AddComponent<Image>()->color = {0, 1, 0, 1};
    Draw();
    // The camera does the mapping here, so the sampled pixel follows its view instead of a fixed
    // coordinate.
    const Vec2 centre = render::Camera::Main()->WorldToScreenPoint({2, 1});
    EXPECT_GT(Pixel(static_cast<int>(centre.x), static_cast<int>(centre.y)).g, 250);
    const Vec2 away = render::Camera::Main()->WorldToScreenPoint({2, 2.2f});  // past its top edge
    EXPECT_LT(Pixel(static_cast<int>(away.x), static_cast<int>(away.y)).g, 5);
    // World canvases take no pointer hits.
    EXPECT_EQ(UiSystem::Get().RaycastTop(centre), nullptr);
}
