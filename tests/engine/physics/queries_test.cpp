// Casts and overlap queries: masks, depth, triggers, order, zero direction.
#include "physics_test_support.h"

using namespace physics_test;

namespace {

struct QueryFixture : PhysicsFixture {
    int wall = LayerMask::NameToLayer("Wall");
    int enemy = LayerMask::NameToLayer("Enemy");
    // Along +x from the origin: a wall tile at 3 (layer Wall), an enemy at 5
    // (layer Enemy, z = 4), a trigger zone at 7 (Default), a tile at 9 (Wall).
    QueryFixture() {
        Wall("WallNear", {3, 0}, {1, 1})->SetLayer(wall);
        GameObject* e = Ball("Enemy", {5, 0}, 0.5f);
        e->SetLayer(enemy);
        e->transform().SetPosition({5, 0, 4});
        Wall("Zone", {7, 0}, {1, 1}, true);
        Wall("WallFar", {9, 0}, {1, 1})->SetLayer(wall);
    }
    static std::vector<std::string> Names(const std::vector<RaycastHit2D>& hits) {
        std::vector<std::string> n;
        for (const RaycastHit2D& h : hits) n.push_back(h.gameObject()->name());
        return n;
    }
};

}  // namespace

TEST_F(QueryFixture, CircleCastFirstHitByMaskAndDepth) {
    struct Case {
        const char* name;
        LayerMask mask;
        float minDepth, maxDepth;
        const char* expect;  // null: no hit
        float distance;
    };
    const Case cases[] = {
        {"default mask: the nearest", kDefaultQueryLayers, -Physics2D::kInfinity, Physics2D::kInfinity, "WallNear", 2.25f},
        {"enemies only", LayerMask::Layer(enemy), -Physics2D::kInfinity, Physics2D::kInfinity, "Enemy", 4.25f},
        {"depth -1..1 skips the enemy at z 4", LayerMask::Layer(enemy) | LayerMask::Layer(0), -1, 1, "Zone", 6.25f},
        {"depth 3..5 finds it", LayerMask::Layer(enemy), 3, 5, "Enemy", 4.25f},
        {"a mask of nothing", LayerMask::Nothing(), -Physics2D::kInfinity, Physics2D::kInfinity, nullptr, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RaycastHit2D hit = Physics2D::CircleCast({0, 0}, 0.25f, {1, 0}, 20, c.mask, c.minDepth, c.maxDepth);
        if (!c.expect) {
            EXPECT_FALSE(hit);
            continue;
        }
        ASSERT_TRUE(hit);
        EXPECT_EQ(hit.gameObject()->name(), c.expect);
        EXPECT_NEAR(hit.distance, c.distance, 1e-3);
        EXPECT_NEAR(hit.centroid.x, c.distance, 1e-3);
        EXPECT_NEAR(hit.point.x, c.distance + 0.25f, 1e-3);
        EXPECT_NEAR(hit.fraction, c.distance / 20, 0.001f);
        EXPECT_NEAR(hit.normal.x, -1, 1e-3);
    }
    // Short of everything.
    EXPECT_FALSE(Physics2D::CircleCast({0, 0}, 0.25f, {1, 0}, 2));
    // The body of a hit is reported.
    EXPECT_EQ(Physics2D::CircleCast({0, 0}, 0.25f, {1, 0}, 20, LayerMask::Layer(enemy)).rigidbody,
              Get<Rigidbody2D>("Enemy"));
}

TEST_F(QueryFixture, CastAllIsOrderedByDistanceAndFiltered) {
    std::vector<RaycastHit2D> hits;
    EXPECT_EQ(Physics2D::CircleCastAll({0, 0}, 0.25f, {1, 0}, hits, 20), 4);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"WallNear", "Enemy", "Zone", "WallFar"}));
    for (size_t i = 1; i < hits.size(); ++i) EXPECT_LE(hits[i - 1].distance, hits[i].distance);

    ContactFilter2D noTriggers;
    noTriggers.useTriggers = false;
    Physics2D::CircleCast({0, 0}, 0.25f, {1, 0}, noTriggers, hits, 20);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"WallNear", "Enemy", "WallFar"}));

    ContactFilter2D walls = ContactFilter2D().SetLayerMask(LayerMask::Layer(wall));
    Physics2D::CircleCast({10, 0}, 0.25f, {-1, 0}, walls, hits, 20);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"WallFar", "WallNear"}));

    ContactFilter2D shallow = ContactFilter2D().SetDepth(-1, 1);
    Physics2D::CircleCast({0, 0}, 0.25f, {1, 0}, shallow, hits, 20);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"WallNear", "Zone", "WallFar"}));
}

TEST_F(QueryFixture, QueriesSeeTriggersUnlessToldNot) {
    EXPECT_NE(Physics2D::OverlapPoint({7, 0}), nullptr);
    Physics2D::queriesHitTriggers = false;
    EXPECT_EQ(Physics2D::OverlapPoint({7, 0}), nullptr);
    Physics2D::queriesHitTriggers = true;
    Find("Zone")->SetLayer(kIgnoreRaycastLayer);  // left out by the default mask only
    EXPECT_EQ(Physics2D::OverlapPoint({7, 0}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({7, 0}, LayerMask::Everything()), nullptr);
}

TEST_F(QueryFixture, ZeroDirectionOrDistanceIsAnOverlapAtTheOrigin) {
    std::vector<RaycastHit2D> hits;
    ContactFilter2D all;
    // The flame's probe: zero direction, a long distance.
    EXPECT_EQ(Physics2D::CircleCast({5, 0}, 0.75f, {0, 0}, all, hits, 100), 1);
    EXPECT_EQ(Names(hits), (std::vector<std::string>{"Enemy"}));
    EXPECT_EQ(hits[0].distance, 0);
    // The bud's probe: zero distance.
    EXPECT_TRUE(Physics2D::CircleCast({3, 0.6f}, 0.25f, {1, 0}, 0));
    EXPECT_FALSE(Physics2D::CircleCast({4.5f, 2}, 0.25f, {1, 0}, 0));
    // A cast that starts inside a collider hits it at distance 0.
    RaycastHit2D inside = Physics2D::CircleCast({3, 0}, 0.1f, {1, 0}, 20);
    EXPECT_EQ(inside.gameObject()->name(), "WallNear");
    EXPECT_EQ(inside.distance, 0);
}

TEST_F(PhysicsFixture, BoxCastAndOverlapsTouchingIsNotOverlapping) {
    // A row of unit tiles at x = 1..3; a spawner's cell at x = 0.
    for (int i = 1; i <= 3; ++i) Wall("Tile" + std::to_string(i), {static_cast<float>(i), 0}, {1, 1});
    EXPECT_FALSE(Physics2D::BoxCast({0, 0}, {1, 1}, 0, {0, 0}, 1));  // flush against the tile
    EXPECT_TRUE(Physics2D::BoxCast({0.1f, 0}, {1, 1}, 0, {0, 0}, 1));
    EXPECT_EQ(Physics2D::OverlapBox({0, 0}, {1, 1}, 0), nullptr);
    EXPECT_EQ(Physics2D::OverlapCircle({0, 0}, 0.5f), nullptr);
    EXPECT_NE(Physics2D::OverlapBox({0, 0}, {1, 1}, 45), nullptr);  // turned, its corner reaches in
    RaycastHit2D hit = Physics2D::BoxCast({-5, 0}, {1, 1}, 0, {1, 0}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.gameObject()->name(), "Tile1");
    EXPECT_NEAR(hit.distance, 5, 1e-3);
    EXPECT_NEAR(hit.point.x, 0.5f, 1e-3);

    std::vector<RaycastHit2D> hits;
    ContactFilter2D all;
    EXPECT_EQ(Physics2D::BoxCast({-5, 0}, {1, 1}, 0, {1, 0}, all, hits, 20), 3);
    std::vector<Collider*> over;
    EXPECT_EQ(Physics2D::OverlapBox({2, 0}, {2.5f, 0.5f}, 0, all, over), 3);
    EXPECT_EQ(Physics2D::OverlapCircle({2.5f, 0}, 0.2f, all, over), 2);
    EXPECT_EQ(Physics2D::OverlapPoint({2.2f, 0.3f}, all, over), 1);
    EXPECT_EQ(over[0]->gameObject()->name(), "Tile2");
}

TEST_F(PhysicsFixture, QueriesSeeMovesAfterTheNextStepOrASync) {
    GameObject* wall = Wall("W", {0, 0}, {1, 1});
    wall->transform().SetPosition({5, 0, 0});
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);  // still where the last step left it
    Physics2D::SyncTransforms();
    EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
    EXPECT_NE(Physics2D::OverlapPoint({5, 0}), nullptr);
    wall->SetLayer(LayerMask::NameToLayer("Wall"));
    EXPECT_EQ(Physics2D::OverlapPoint({5, 0}, LayerMask::Layer(0)), nullptr);  // masks read the layer now
}

TEST_F(PhysicsFixture, AColliderOfManyPiecesIsHitOnce) {
    GameObject* g = Object("U", {0, 0});
    // A U shape: split into several convex pieces.
    g->AddComponent<PolygonCollider2D>()->SetPoints({{0, 0}, {3, 0}, {3, 3}, {2, 3}, {2, 1}, {1, 1}, {1, 3}, {0, 3}});
    std::vector<RaycastHit2D> hits;
    EXPECT_EQ(Physics2D::CircleCastAll({-2, 2}, 0.2f, {1, 0}, hits, 10), 1);
    EXPECT_NEAR(hits[0].distance, 1.8f, 1e-3);
    EXPECT_FALSE(Physics2D::OverlapPoint({1.5f, 2}));  // the gap of the U
}

TEST_F(PhysicsFixture, QueriesAskTheCurrentPhysicsSystem) {
    Wall("W", {0, 0}, {1, 1});
    PhysicsSystem* saved = PhysicsSystem::Current();
    ASSERT_EQ(saved, &physics);
    {
        Runtime other;  // a nested runtime with a physics system of its own...
        PhysicsSystem empty{other};
        EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);  // ...answers for its own world
    }
    EXPECT_EQ(PhysicsSystem::Current(), &physics);
    EXPECT_NE(Physics2D::OverlapPoint({0, 0}), nullptr);
}
