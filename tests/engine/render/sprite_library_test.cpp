// Sprites by name: placeholder shapes, frame strips, PNG sheets, missing and
// damaged files, and sprite fields in scene data.
#include <SDL_image.h>

#include <fstream>

#include "engine/base/utf8.h"
#include "engine/object/field_traits.h"
#include "engine/render/placeholder_shapes.h"
#include "engine/scene/template.h"
#include "render_test_support.h"
#include "expect_logged_errors.h"

namespace render_test {
namespace {

// Checks how names turn into sprites by loading descriptions and pictures from a folder and
// comparing rectangles, pivots, scales and single pixels with known values. Most tests go through
// the SpriteLibrary fixture, which points the static library at the test data and captures the
// log, so a failed lookup can be checked for both its null result and its message. PixelOf and Is
// work as a pair: one splits a pixel into channels, the other compares them with a small
// tolerance. The last two tests use no fixture; one calls the rasteriser directly and the other
// loads the game's own sprite folder.
struct Argb {
    int a, r, g, b;
};
// Coordinates are relative to the sprite, not to its image: the rectangle's corner is added first.
// For the second walk frame, whose rectangle starts at x = 8, asking for (5, 0) reads image pixel
// (13, 0). x and y must stay inside the rectangle, or a neighbouring frame is read instead.
Argb PixelOf(const Sprite* s, int x, int y) {
    std::uint32_t p = s->image->Pixel(static_cast<int>(s->rect.x) + x, static_cast<int>(s->rect.y) + y);
    return {static_cast<int>(p >> 24), static_cast<int>((p >> 16) & 0xFF), static_cast<int>((p >> 8) & 0xFF),
            static_cast<int>(p & 0xFF)};
}
::testing::AssertionResult Is(const Argb& p, int a, int r, int g, int b) {
    // One step of tolerance per channel absorbs rounding in blending: half of 255 is 127.5 and may
    // land on 127 or 128.
    if (std::abs(p.a - a) <= 1 && std::abs(p.r - r) <= 1 && std::abs(p.g - g) <= 1 && std::abs(p.b - b) <= 1)
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "argb(" << p.a << ", " << p.r << ", " << p.g << ", " << p.b << ")";
}

class SpriteLibrary : public ::testing::Test {
protected:
    // The library is reached through static calls and outlives each test, so it is cleared and
    // given its root here and reset again in the destructor. This also covers tests that move the
    // root, as the PNG one does.
    SpriteLibrary() {
        log::SetStderrEnabled(false);
        Sprites::Clear();
        Sprites::SetRoot(kSpriteFolder);
    }
    ~SpriteLibrary() override {
        Sprites::Clear();
        Sprites::SetRoot("");
    }
    // As a member it exists before the constructor body runs, and each test starts with a new one.
    LogCapture log;
};

TEST_F(SpriteLibrary, PlaceholderShapesAreRasterised) {
    const Sprite* s = Sprites::Find("shapes");
    ASSERT_NE(s, nullptr);
    EXPECT_EQ(s->rect, (Rect{0, 0, 16, 16}));
    EXPECT_EQ(s->pixelsPerUnit, 16);
    EXPECT_EQ(s->pivot, (Vec2{0.5f, 0}));
    // 16 pixels at 16 pixels a unit make one world unit each way.
    EXPECT_EQ(s->WorldSize(), (Vec2{1, 1}));
    EXPECT_TRUE(Is(PixelOf(s, 0, 0), 255, 0, 0, 255));        // background rectangle
    EXPECT_TRUE(Is(PixelOf(s, 8, 8), 255, 255, 0, 0));        // ellipse fill
    EXPECT_TRUE(Is(PixelOf(s, 8, 4), 255, 255, 0, 0));        // still inside the outline
    EXPECT_TRUE(Is(PixelOf(s, 8, 3), 255, 0, 255, 0));        // outline, 2 pixels wide
    EXPECT_TRUE(Is(PixelOf(s, 8, 1), 255, 0, 0, 255));        // outside the ellipse
    // Rows count down from the top, so y = 15 is the bottom row.
    EXPECT_TRUE(Is(PixelOf(s, 1, 15), 255, 255, 255, 255));   // polygon
    EXPECT_TRUE(Is(PixelOf(s, 1, 10), 255, 0, 0, 255));       // above it
    EXPECT_TRUE(Is(PixelOf(s, 13, 1), 255, 128, 128, 255));   // half-transparent white over blue
    EXPECT_EQ(log.Count("shapes.json"), 0u);
}

TEST_F(SpriteLibrary, FrameStripsAndSlicesAreNamedBelowTheFile) {
    const Sprite* f0 = Sprites::Find("walk/walk_0");
    const Sprite* f1 = Sprites::Find("walk/walk_1");
    const Sprite* whole = Sprites::Find("walk");
    ASSERT_TRUE(f0 && f1 && whole);
    // Both frames are windows onto one shared image; only their rectangles differ.
    EXPECT_EQ(f0->image, f1->image);
    EXPECT_EQ(f1->rect, (Rect{8, 0, 8, 8}));
    EXPECT_EQ(whole->rect, (Rect{0, 0, 16, 8}));
    EXPECT_TRUE(Is(PixelOf(f0, 0, 0), 255, 255, 0, 0));
    EXPECT_TRUE(Is(PixelOf(f0, 5, 0), 0, 0, 0, 0));
    // The same local position is transparent in the first frame, which shows that the rectangle's
    // offset is applied.
    EXPECT_TRUE(Is(PixelOf(f1, 5, 0), 255, 0, 255, 0));
    EXPECT_EQ(Sprites::Find("walk/walk_9"), nullptr);
}

TEST_F(SpriteLibrary, BadShapesAreReportedAndSkipped) {
    test_support::ExpectLoggedErrors expectErrors;
    const Sprite* s = Sprites::Find("bad_shapes");
    ASSERT_NE(s, nullptr);  // the good shape still draws
    EXPECT_TRUE(Is(PixelOf(s, 1, 1), 255, 0, 255, 0));
    // Shapes are numbered from 0 in the messages.
    EXPECT_TRUE(log.Contains("bad_shapes.json: shape 0 has unknown type \"star\""));
    EXPECT_TRUE(log.Contains("shape 1 color \"red\" is not a colour"));
    EXPECT_TRUE(log.Contains("(sprite \"bad_shapes\")"));
}

TEST_F(SpriteLibrary, MissingAndDamagedSpritesAreNullWithAReason) {
    test_support::ExpectLoggedErrors expectErrors;
    struct Case {
        const char* name;
        const char* reason;
    };
    // Each kind of failure has its own reason. "walk/run_0" names a file that exists but a slice
    // that does not, so the message speaks of the slice. The last three are refused as names
    // rather than reported as files not found.
    const Case cases[] = {
        {"nothing/here", "looked for tests/engine/render/data/sprites/nothing/here.png"},
        {"broken", "broken.json is not a valid sprite description"},
        {"damaged", "damaged.png cannot be read"},
        {"no_image", "no_image.json has no image and no placeholder shapes"},
        {"walk/run_0", "slice \"run_0\" of tests/engine/render/data/sprites/walk.json"},
        {"../render/data/sprites/shapes", "is not a sprite name"},
        {"/etc/passwd", "is not a sprite name"},
        {"", "is not a sprite name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string why;
        EXPECT_EQ(Sprites::Find(c.name, &why), nullptr);
        EXPECT_NE(why.find(c.reason), std::string::npos) << why;
    }
    // Get logs the reason once per name.
    log.Clear();
    // The loop above already tried this name with Find, and that does not use up the one message
    // Get logs. The log is cleared first so that only these two calls are counted.
    EXPECT_EQ(Sprites::Get("nothing/here"), nullptr);
    EXPECT_EQ(Sprites::Get("nothing/here"), nullptr);
    EXPECT_EQ(log.Count("no sprite \"nothing/here\""), 1u);
}

TEST_F(SpriteLibrary, LoadAllCountsEveryProblem) {
    test_support::ExpectLoggedErrors expectErrors;
    // The lower bound lets the folder gain more damaged samples without breaking the test. The
    // lookup after it shows that bad files do not keep good ones from loading.
    EXPECT_GE(Sprites::LoadAll(), 5);  // 2 bad shapes, broken, damaged, no image
    EXPECT_NE(Sprites::Find("walk/walk_1"), nullptr);
}

TEST_F(SpriteLibrary, PngSheetsSlicesGridAndDefaults) {
    test_support::ExpectLoggedErrors expectErrors;
    TempDir dir;
    // Nothing is looked up until all the files below are written.
    Sprites::SetRoot(dir.Path());
    // A 32 x 16 picture: left half red, right half blue.
    auto img = Image::Create(32, 16, "sheet");
    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 32; ++x) img->SetPixel(x, y, x < 16 ? 0xFFFF0000u : 0xFF0000FFu);
    ASSERT_EQ(IMG_SavePNG(img->Surface(), dir.File("chars.png").c_str()), 0);
    ASSERT_EQ(IMG_SavePNG(img->Surface(), dir.File("plain.png").c_str()), 0);
    ASSERT_EQ(IMG_SavePNG(img->Surface(), dir.File("placeholder.png").c_str()), 0);
    // The temporary stream is destroyed at the end of the statement, which closes the file before
    // any lookup reads it. Slice "outside" starts at x = 30 and is 16 wide, so it would end at 46
    // in a picture 32 wide.
    std::ofstream(dir.File("chars.json")) << R"({"pixelsPerUnit": 32, "pivot": [0.5, 0],
        "slices": [{"name": "idle", "rect": [16, 0, 16, 16], "pivot": [0, 1]},
                   {"name": "outside", "rect": [30, 0, 16, 16]}],
        "grid": {"cellSize": [16, 16], "names": ["left", "right"]}})";
    // A real picture beside a placeholder description wins.
    std::ofstream(dir.File("placeholder.json")) << R"({"size": [4, 4], "shapes": [{"type": "rect", "color": "#00FF00"}]})";

    const Sprite* idle = Sprites::Find("chars/idle");
    ASSERT_NE(idle, nullptr);
    EXPECT_EQ(idle->rect, (Rect{16, 0, 16, 16}));
    // The slice's own pivot overrides the one given for the file, while pixelsPerUnit still comes
    // from the file.
    EXPECT_EQ(idle->pivot, (Vec2{0, 1}));
    EXPECT_EQ(idle->pixelsPerUnit, 32);
    EXPECT_TRUE(Is(PixelOf(idle, 0, 0), 255, 0, 0, 255));
    const Sprite* left = Sprites::Find("chars/left");
    ASSERT_NE(left, nullptr);
    // Grid cells have no pivot of their own here and take the file's.
    EXPECT_EQ(left->pivot, (Vec2{0.5f, 0}));
    EXPECT_TRUE(Is(PixelOf(Sprites::Find("chars/right"), 0, 0), 255, 0, 0, 255));
    // A bad slice is dropped alone; its neighbours above loaded.
    EXPECT_EQ(Sprites::Find("chars/outside"), nullptr);
    EXPECT_TRUE(log.Contains("\"outside\" lies outside the image"));

    const Sprite* plain = Sprites::Find("plain");
    ASSERT_NE(plain, nullptr);
    // Without a description the pivot is the centre and the default scale applies. A world size of
    // 2 x 1 from 32 x 16 pixels holds only while that default is 16.
    EXPECT_EQ(plain->pivot, (Vec2{0.5f, 0.5f}));
    EXPECT_EQ(plain->pixelsPerUnit, kDefaultPixelsPerUnit);
    EXPECT_EQ(plain->WorldSize(), (Vec2{2, 1}));

    const Sprite* ph = Sprites::Find("placeholder");
    ASSERT_NE(ph, nullptr);
    // The width of 32 and the red pixel come from the PNG; the description would have given 4 and
    // green.
    EXPECT_EQ(ph->rect.width, 32);
    EXPECT_TRUE(Is(PixelOf(ph, 0, 0), 255, 255, 0, 0));
}

TEST_F(SpriteLibrary, SpriteFieldsLoadFromSceneData) {
    test_support::ExpectLoggedErrors expectErrors;
    Runtime rt;
    Scene* scene = rt.CreateScene("Test");
    LoadContext ctx;
    ctx.file = "data/scenes/Meadow.json";
    json objects = json::parse(R"([
        {"name": "Good", "components": [{"type": "SpriteRenderer", "sprite": "walk/walk_1", "sortingLayer": "Effects",
                                          "sortingOrder": 16, "color": "#FF000080", "flipX": true, "drawMode": "Tiled",
                                          "size": [3, 0]}]},
        {"name": "Bad", "components": [{"type": "SpriteRenderer", "sprite": "trees/oak", "sortingLayer": "Sky"}]},
        {"name": "None", "components": [{"type": "SpriteRenderer", "sprite": null}]}])");
    // The results follow the order of the array, and an object with bad fields is still built, so
    // all three are returned.
    auto built = rt.BuildObjects(objects, scene, nullptr, ctx);
    ASSERT_EQ(built.size(), 3u);
    auto* good = built[0]->GetComponent<SpriteRenderer>();
    EXPECT_EQ(good->sprite, Sprites::Find("walk/walk_1"));
    EXPECT_EQ(good->sortingLayerName(), "Effects");
    EXPECT_EQ(good->sortingOrder, 16);
    EXPECT_TRUE(good->flipX);
    EXPECT_EQ(good->drawMode, SpriteDrawMode::Tiled);
    // The height of 0 in the data is not used as it stands: the sprite's own 0.5 units, 8 pixels
    // at 16 a unit, take its place.
    EXPECT_EQ(good->DrawnSize(), (Vec2{3, 0.5f}));
    // Saving writes names back, not pointers or enum numbers, so the output matches the form that
    // was loaded.
    json saved = good->Type().SaveFields(good);
    EXPECT_EQ(saved["sprite"], "walk/walk_1");
    EXPECT_EQ(saved["sortingLayer"], "Effects");
    EXPECT_EQ(saved["drawMode"], "Tiled");

    auto* bad = built[1]->GetComponent<SpriteRenderer>();
    EXPECT_EQ(bad->sprite, nullptr);
    EXPECT_EQ(bad->sortingLayerName(), "Default");
    // One error for the unknown sprite and one for the unknown layer, both from "Bad". The
    // explicit null in "None" is a valid value and adds none.
    EXPECT_EQ(ctx.errors, 2);
    EXPECT_TRUE(log.Contains("data/scenes/Meadow.json"));
    EXPECT_TRUE(log.Contains("no sprite \"trees/oak\""));
    EXPECT_TRUE(log.Contains("unknown sorting layer \"Sky\""));
    EXPECT_EQ(built[2]->GetComponent<SpriteRenderer>()->sprite, nullptr);

    // Clones share the sprite and settings.
    GameObject* copy = Instantiate(built[0]);
    auto* cloned = copy->GetComponent<SpriteRenderer>();
    EXPECT_EQ(cloned->sprite, good->sprite);
    EXPECT_EQ(cloned->sortingLayerName(), "Effects");
}

TEST(PlaceholderShapes, BadCanvasGivesNoImage) {
    std::vector<std::string> problems;
    EXPECT_EQ(RasterisePlaceholder(json::parse(R"({"size": [0, 4], "shapes": []})"), "x", problems).image, nullptr);
    EXPECT_EQ(RasterisePlaceholder(json::parse(R"({"shapes": []})"), "x", problems).image, nullptr);
    // The list is shared by both calls and is added to, not reset: one problem for the zero width
    // and one for the missing size.
    EXPECT_EQ(problems.size(), 2u);
}

}  // namespace
}  // namespace render_test

namespace render_test {
namespace {

// The root is a relative path, so the test must run from the directory that holds data/sprites.
// The lookup of a known sprite guards against zero problems being reported merely because nothing
// was found. EXPECT rather than ASSERT lets the reset at the end run even after a failure.
TEST(ShippedSprites, EveryFileUnderDataSpritesLoadsCleanly) {
    log::SetStderrEnabled(false);
    Sprites::Clear();
    Sprites::SetRoot("data/sprites");
    EXPECT_EQ(Sprites::LoadAll(), 0);
    EXPECT_NE(Sprites::Find("placeholder/player/idle_1"), nullptr);
    Sprites::Clear();
    Sprites::SetRoot("");
}

}  // namespace
}  // namespace render_test
