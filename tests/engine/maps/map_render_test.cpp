// Drawing tile layers: tiles in layer order, tile animations, flips, and
// culling to what the camera sees.
#include "engine/render/camera.h"
#include "engine/render/render_system.h"
#include "map_test_support.h"

using namespace map_test;
using render::Camera;
using render::RenderSystem;

namespace {

struct Rgb {
    int r, g, b;
    bool operator==(const Rgb&) const = default;
};
std::ostream& operator<<(std::ostream& os, const Rgb& c) { return os << "(" << c.r << ", " << c.g << ", " << c.b << ")"; }

const Rgb kFloor{0x4A, 0x7A, 0x3A}, kWall{0x80, 0x80, 0x80}, kHalf{0x7A, 0x52, 0x30}, kCrate{0x30, 0x50, 0xA0},
    kSky{0, 0, 0};

class MapRenderFixture : public MapFixture {
protected:
    MapRenderFixture() : rs(Settings()) {
        rt.AddSystem(&rs, engine::SystemOrder::Render);
        GameObject* camGo = GameObject::Create("Camera");
        camGo->transform().SetPosition({4, -3, -10});
        camera = camGo->AddComponent<Camera>();
        camera->orthographicSize = 3;  // 6 units high: 15 pixels a unit
        camera->backgroundColor = {0, 0, 0, 1};
    }
    ~MapRenderFixture() override { rt.RemoveSystem(&rs); }
    static render::BackendSettings Settings() {
        render::BackendSettings s;
        s.offscreen = true;
        s.width = 160;
        s.height = 90;
        return s;
    }
    Rgb At(Vec2 world) {
        Vec2 s = camera->WorldToScreenPoint(world);
        auto p = rs.ReadPixel(static_cast<int>(s.x), static_cast<int>(s.y));
        return {p.r, p.g, p.b};
    }

    RenderSystem rs;
    Camera* camera = nullptr;
};

TEST_F(MapRenderFixture, TileLayersDrawInOrderAndAnimate) {
    ASSERT_TRUE(rs.Ok());
    ASSERT_NE(Build(Maps::Load(kRoomFile, "maps/room").tmpl), nullptr);
    rt.Frame(1.0 / 60);
    ASSERT_TRUE(rs.RenderNow());
    EXPECT_EQ(At({1.5f, -1.5f}), kFloor);
    EXPECT_EQ(At({0.5f, -2.5f}), kWall);       // the wall layer is drawn over the ground
    EXPECT_EQ(At({3.5f, -3.2f}), kHalf);       // the top half of the half wall...
    EXPECT_EQ(At({3.5f, -3.8f}), kFloor);      // ...lets the ground show below it
    EXPECT_EQ(At({5.5f, -2.5f}), kCrate);      // first frame of the crate's animation
    EXPECT_EQ(At({8.5f, -2.5f}), kSky);        // beyond the map
    EXPECT_EQ(At({1.5f, -4.5f}), kCrate);      // the tile object, over the ground
    rt.Frames(15, 1.0 / 60);                   // 0.25 s: the second frame (200 ms each)
    ASSERT_TRUE(rs.RenderNow());
    EXPECT_EQ(At({5.5f, -2.5f}), kFloor);
}

TEST_F(MapRenderFixture, FlipFlagsMirrorAndTurnTiles) {
    json doc = ReadJson(kRoomFile);
    doc["width"] = 3;
    doc["height"] = 1;
    const std::uint32_t half = 3;
    doc["layers"] = json::array({{{"id", 1}, {"name", "T"}, {"type", "tilelayer"}, {"width", 3}, {"height", 1},
                                  {"data", {half, half | kFlipVertical, half | kFlipDiagonal}}}});
    ASSERT_NE(Build(Maps::LoadDocument(doc, "tests/fixtures/maps/flips.tmj", "maps/flips").tmpl), nullptr);
    rt.Frame(1.0 / 60);
    ASSERT_TRUE(rs.RenderNow());
    // Plain: brown on top.
    EXPECT_EQ(At({0.5f, -0.2f}), kHalf);
    EXPECT_EQ(At({0.5f, -0.8f}), kSky);
    // Flipped vertically: brown at the bottom.
    EXPECT_EQ(At({1.5f, -0.2f}), kSky);
    EXPECT_EQ(At({1.5f, -0.8f}), kHalf);
    // Flipped about the diagonal: the top half becomes the left half.
    EXPECT_EQ(At({2.2f, -0.5f}), kHalf);
    EXPECT_EQ(At({2.8f, -0.5f}), kSky);
}

TEST_F(MapRenderFixture, OnlyTheCellsInViewAreDrawn) {
    json doc = ReadJson(kRoomFile);
    const int n = 64;
    doc["width"] = n;
    doc["height"] = n;
    doc["layers"] = json::array({{{"id", 1}, {"name", "Big"}, {"type", "tilelayer"}, {"width", n}, {"height", n},
                                  {"data", std::vector<int>(n * n, 1)}}});
    GameObject* map = Build(Maps::LoadDocument(doc, "tests/fixtures/maps/big.tmj", "maps/big").tmpl);
    ASSERT_NE(map, nullptr);
    auto* layer = map->FindChild("Big")->GetComponent<TilemapRenderer>();
    camera->transform().SetPosition({30, -30, -10});
    rt.Frame(1.0 / 60);
    ASSERT_TRUE(rs.RenderNow());
    // The view is about 10.7 x 6 cells.
    EXPECT_GT(layer->LastDrawnTiles(), 60);
    EXPECT_LE(layer->LastDrawnTiles(), 13 * 8);
    EXPECT_EQ(At({30, -30}), kFloor);
    // Seen from far outside the map, nothing is drawn.
    camera->transform().SetPosition({-100, 100, -10});
    ASSERT_TRUE(rs.RenderNow());
    EXPECT_EQ(layer->LastDrawnTiles(), 0);
}

}  // namespace
