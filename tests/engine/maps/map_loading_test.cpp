// Loading the fixture room: the tree it becomes, typed overrides on template
// instances, merged walls that bodies slide along, MapInstance in scene data.
#include "engine/render/sprite_renderer.h"
#include "map_test_support.h"
#include "expect_logged_errors.h"

using namespace map_test;
using physics::BoxCollider2D;
using physics::CircleCollider2D;
using physics::Rigidbody2D;

namespace {

TEST_F(MapFixture, RoomBecomesLayersObjectsAndOneWallBody) {
    LogCapture logs;
    Maps::Result r = Maps::Load(kRoomFile, "maps/room");
    ASSERT_NE(r.tmpl, nullptr);
    EXPECT_EQ(r.errors, 0) << (logs.Entries().empty() ? "" : logs.Entries()[0].text);
    EXPECT_EQ(r.stats.objects, 5);
    // Border (4 boxes) + the crate whose collision rectangle fills its cell;
    // the half wall keeps its own half-height box.
    EXPECT_EQ(r.stats.wallBoxes, 5);
    EXPECT_EQ(r.stats.wallShapes, 1);

    GameObject* room = Build(r.tmpl);
    ASSERT_NE(room, nullptr);
    EXPECT_EQ(room->name(), "room");
    std::vector<std::string> names;
    for (GameObject* c : room->children()) names.push_back(c->name());
    EXPECT_EQ(names, (std::vector<std::string>{"Ground", "Walls", "Deco", "Things", "Colliders"}));

    auto* ground = room->FindChild("Ground")->GetComponent<TilemapRenderer>();
    auto* walls = room->FindChild("Walls")->GetComponent<TilemapRenderer>();
    auto* overlay = room->FindChild("Deco/Overlay")->GetComponent<TilemapRenderer>();
    ASSERT_TRUE(ground && walls && overlay);
    ASSERT_NE(ground->layer(), nullptr);
    EXPECT_EQ(ground->CellAt(0, 0), 1u);
    EXPECT_EQ(walls->CellAt(3, 3), 3u);
    EXPECT_EQ(walls->CellAt(8, 0), 0u);  // outside
    EXPECT_EQ(overlay->CellAt(2, 2), 1u | kFlipHorizontal);
    ExpectNear(ground->CellSize(), {1, 1});
    // Drawing order follows the layers; a layer property overrides it.
    EXPECT_EQ(ground->sortingOrder, 0);
    EXPECT_EQ(walls->sortingOrder, 1);
    EXPECT_EQ(overlay->sortingOrder, 10);
    // The group's opacity tints its members; its offset moves them (8 px = half a unit).
    EXPECT_FLOAT_EQ(overlay->color.a, 0.5f);
    ExpectNear(room->FindChild("Deco/Overlay")->transform().Position().xy(), {0.5f, 0});

    GameObject* colliders = room->FindChild("Colliders");
    ASSERT_NE(colliders, nullptr);
    auto* body = colliders->GetComponent<Rigidbody2D>();
    ASSERT_NE(body, nullptr);
    EXPECT_EQ(body->bodyType(), physics::RigidbodyType2D::Static);
    // One collider holds every box: the merged walls, then the half wall's own box.
    EXPECT_EQ(body->attachedColliderCount(), 1);
    auto* walls2d = colliders->GetComponent<physics::TilemapCollider2D>();
    ASSERT_NE(walls2d, nullptr);
    ASSERT_EQ(walls2d->boxes().size(), 6u);
    const Rect top = walls2d->boxes()[0];  // the whole first row: y from -1 up to 0
    ExpectNear({top.x, top.y}, {0, -1});
    ExpectNear({top.width, top.height}, {8, 1});
    const Rect half = walls2d->boxes()[5];  // the top half of cell (3, 3)
    ExpectNear({half.x, half.y}, {3, -3.5f});
    ExpectNear({half.width, half.height}, {1, 0.5f});
}

TEST_F(MapFixture, ObjectsAreTemplateInstancesWithTypedOverrides) {
    GameObject* room = Build(Maps::Load(kRoomFile, "maps/room").tmpl);
    ASSERT_NE(room, nullptr);
    GameObject* a = room->FindChild("Things/Thing A");
    GameObject* unnamed = room->FindChild("Things/Thing");  // takes its template's name
    GameObject* zone = room->FindChild("Things/Zone");
    GameObject* hidden = room->FindChild("Things/Hidden");
    ASSERT_TRUE(a && unnamed && zone && hidden);

    auto* probe = a->GetComponent<MapTestProbe>();
    ASSERT_NE(probe, nullptr);
    EXPECT_EQ(probe->count, 7);
    EXPECT_FLOAT_EQ(probe->speed, 2.5f);
    EXPECT_TRUE(probe->flag);
    EXPECT_EQ(probe->label, "hello");
    EXPECT_NEAR(probe->tint.r, 1, 1e-3);
    EXPECT_NEAR(probe->tint.g, 0, 1e-3);
    EXPECT_NEAR(probe->tint.a, 128 / 255.0, 1e-3);  // Tiled's #AARRGGBB
    ExpectNear(probe->offset, {1, 2});              // JSON text
    ExpectNear(probe->spot, {3, 4});                // a class property
    EXPECT_EQ(probe->partner.Get(), unnamed);       // the live copy, not the template's
    EXPECT_EQ(a->tag(), "Probe");

    // Points stay where they are; shapes are placed by their centre (y flips).
    ExpectNear(a->transform().Position().xy(), {2.5f, -2.5f});
    ExpectNear(unnamed->transform().Position().xy(), {5, -1.5f});
    EXPECT_EQ(unnamed->GetComponent<MapTestProbe>()->count, 0);  // template default

    // A rectangle with a collider property: a plain object whose box takes the rectangle's size.
    auto* box = zone->GetComponent<BoxCollider2D>();
    ASSERT_NE(box, nullptr);
    EXPECT_TRUE(box->isTrigger());
    ExpectNear(box->size(), {3, 1});
    ExpectNear(zone->transform().Position().xy(), {2.5f, -3.5f});

    // A tile object without a template shows its tile, mirrored and scaled as in Tiled.
    GameObject* tile = room->FindChild("Things/Crate tile");
    ASSERT_NE(tile, nullptr);
    auto* sr = tile->GetComponent<render::SpriteRenderer>();
    ASSERT_TRUE(sr && sr->sprite);
    EXPECT_EQ(sr->sprite->name, "tests/fixtures/maps/tiles.tsj#3");
    EXPECT_TRUE(sr->flipX);
    ExpectNear(tile->transform().LocalScale().xy(), {2, 2});
    ExpectNear(tile->transform().Position().xy(), {2, -4});

    // Hidden in Tiled: inactive; turned 90 degrees clockwise about its corner.
    EXPECT_FALSE(hidden->activeSelf());
    EXPECT_NEAR(hidden->transform().LocalEulerAngles().z, -90, 1e-4);
    ExpectNear(hidden->transform().Position().xy(), {5.5f, -4.5f});
}

TEST_F(MapFixture, ABodyPushedIntoAWallSlidesAlongIt) {
    GameObject* room = Build(Maps::Load(kRoomFile, "maps/room").tmpl);
    ASSERT_NE(room, nullptr);
    // A ball near the top wall, pushed up and to the right every step.
    GameObject* ball = GameObject::Create("Ball");
    ball->transform().SetPosition({1.6f, -1.6f, 0});
    auto* rb = ball->AddComponent<Rigidbody2D>();
    ball->AddComponent<CircleCollider2D>()->SetRadius(0.25f);
    float xAtWall = 0;
    for (int i = 0; i < 60; ++i) {
        rb->AddForce(Vec2{4, 4} - rb->velocity() * 2);
        rt.Frame(Time::kFixedDeltaTime);
        if (i == 29) xAtWall = ball->transform().Position().x;
    }
    Vec2 p = ball->transform().Position().xy();
    EXPECT_GT(p.y, -1.3f);  // it reached the wall...
    EXPECT_LT(p.y, -1.2f);  // ...and stays outside it (wall face at y = -1, radius 0.25)
    EXPECT_GT(p.x, xAtWall + 0.3f);  // while it goes on moving right along it
    EXPECT_GT(rb->velocity().x, 0.5f);
    EXPECT_NEAR(rb->velocity().y, 0, 0.05f);
}

TEST_F(MapFixture, MapInstanceBuildsTheNamedMapBelowItsObject) {
    test_support::ExpectLoggedErrors expectErrors;
    LogCapture logs;
    json objects = json::array({{{"name", "Holder"}, {"components", {{{"type", "MapInstance"}, {"map", "room"}}}}},
                                {{"name", "Nothing"}, {"components", {{{"type", "MapInstance"}, {"map", "nope"}}}}}});
    LoadContext ctx;
    ctx.file = "test";
    auto roots = rt.BuildObjects(objects, scene, nullptr, ctx);
    ASSERT_EQ(roots.size(), 2u);
    auto* holder = roots[0]->GetComponent<MapInstance>();
    ASSERT_NE(holder->root(), nullptr);
    EXPECT_EQ(holder->root()->parent(), roots[0]);
    EXPECT_NE(roots[0]->FindChild("room/Things/Thing A"), nullptr);
    // The same name gives the same template.
    EXPECT_EQ(Maps::Get("room"), holder->root()->sourceTemplate());
    EXPECT_EQ(roots[1]->GetComponent<MapInstance>()->root(), nullptr);
    EXPECT_TRUE(logs.Contains("map \"nope\" could not be loaded"));
    EXPECT_TRUE(logs.Contains("tests/fixtures/maps/nope.tmj: cannot read the map file"));
}

}  // namespace
