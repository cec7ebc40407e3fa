// Screenshots: requested frames are drawn and written as PNG; the window
// backend (SDL's offscreen video driver) draws what the offscreen one draws.
#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>
#endif
#include <SDL_image.h>

#include <cstdlib>

#include "render_test_support.h"
#include "expect_logged_errors.h"

namespace render_test {
namespace {

TEST_F(RenderFixture, RequestedScreenshotIsWrittenAndReadable) {
    TempDir dir;
    AddSprite("s", SolidSprite("test/red", 0xFFFF0000u));
    std::string path = dir.File("shots/frame3.png");  // the folder is made
    rs.RequestScreenshot(3, path);
    rs.RequestScreenshot(1, dir.File("first.png"));
    rt.Frames(5);
    EXPECT_EQ(rs.FramesDrawn(), 2u);  // only the frames asked for
    EXPECT_EQ(rs.PendingScreenshots(), 0u);
    SDL_Surface* img = IMG_Load(path.c_str());
    ASSERT_NE(img, nullptr) << IMG_GetError();
    EXPECT_EQ(img->w, kWidth);
    EXPECT_EQ(img->h, kHeight);
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(img, SDL_PIXELFORMAT_ARGB8888, 0);
    auto pixel = [&](int x, int y) {
        return reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(rgba->pixels) + y * rgba->pitch)[x];
    };
    EXPECT_EQ(pixel(kWidth / 2, kHeight / 2), 0xFFFF0000u);
    EXPECT_EQ(pixel(2, 2), 0xFF000000u);
    SDL_FreeSurface(rgba);
    SDL_FreeSurface(img);
    EXPECT_TRUE(std::filesystem::exists(dir.File("first.png")));
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    // A frame already past is taken at the next frame.
    rs.RequestScreenshot(1, dir.File("late.png"));
    rt.Frame(1.0 / 60);
    EXPECT_TRUE(std::filesystem::exists(dir.File("late.png")));
}

TEST_F(RenderFixture, UnwritableScreenshotIsLoggedNotFatal) {
    test_support::ExpectLoggedErrors expectErrors;
    LogCapture log;
    rs.RequestScreenshot(1, "/proc/sprout-no-such-folder/shot.png");
    rt.Frame(1.0 / 60);
    EXPECT_TRUE(log.Contains("screenshot /proc/sprout-no-such-folder/shot.png not written"));
}

TEST(WindowBackend, DrawsLikeTheOffscreenOne) {
    ::setenv("SDL_VIDEODRIVER", "offscreen", 1);  // a window without a display
    log::SetStderrEnabled(false);
    BackendSettings s;
    s.offscreen = false;
    s.width = kWidth;
    s.height = kHeight;
    s.vsync = false;
    // The video driver keeps some allocations for the process's life (it is
    // loaded and unloaded with the window); they are not ours to free.
#if defined(__SANITIZE_ADDRESS__)
    __lsan::ScopedDisabler driverAllocations;
#endif
    auto window = std::make_unique<RenderSystem>(s);
    if (!window->IsWindowed()) GTEST_SKIP() << "no window could be made here";
    Sprites::Clear();
    Runtime rt;
    rt.CreateScene("T");
    auto* cam = GameObject::Create("Camera")->AddComponent<Camera>();
    cam->orthographicSize = 4.5f;
    cam->backgroundColor = {0, 0, 0, 1};
    auto* a = GameObject::Create("a");
    auto* sr = a->AddComponent<SpriteRenderer>();
    sr->sprite = LeftHalfSprite();
    sr->transform().SetLocalEulerAngles({0, 0, 90});
    auto* b = GameObject::Create("b");
    b->transform().SetPosition({2, 0, 0});
    auto* tint = b->AddComponent<SpriteRenderer>();
    tint->sprite = SolidSprite("test/white", 0xFFFFFFFFu);
    tint->color = {1, 0, 0, 0.5f};
    window->RenderNow();
    auto px = [&](RenderSystem& r, Vec2 w) {
        Vec2 p = cam->WorldToScreenPoint(w);
        auto q = r.ReadPixel(static_cast<int>(p.x), static_cast<int>(p.y));
        return Rgb{q.r, q.g, q.b};
    };
    EXPECT_EQ(px(*window, {0, -0.25f}), kGreen);
    EXPECT_EQ(px(*window, {0, 0.25f}), kBlack);
    EXPECT_TRUE(Near(px(*window, {2, 0}), {128, 0, 0}, 2));
    Sprites::Clear();
}

}  // namespace
}  // namespace render_test
