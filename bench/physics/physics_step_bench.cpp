// One physics step with 300 moving bodies in a room of 5,000 static wall
// tiles: through our layer (PhysicsSystem::PhysicsStep: sync, Box2D step,
// write-back, contact dispatch) against raw Box2D on the same world. The
// Ratio benchmark steps both in the same run and reports ours / raw for each
// way of holding the tiles; "allocs/step" counts our heap allocations.
#include <benchmark/benchmark.h>

#include "allocation_counter.h"

#include <atomic>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <new>
#include <vector>

#include <box2d/box2d.h>

#include "engine/base/log.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/runtime/runtime.h"


namespace {

using namespace engine;
using namespace engine::physics;

constexpr int kTiles = 5000;
constexpr int kBodies = 300;
constexpr int kSide = 120;  // the room, in cells
constexpr float kStep = Time::kFixedDeltaTime;
constexpr float kRadius = 0.3f;
constexpr float kSpeed = 3;
constexpr int kWarmUpSteps = 100;

struct Layout {
    std::vector<Vec2> tiles;
    std::vector<Vec2> bodies;
    std::vector<Vec2> velocities;
};

// Walls round the room, and pillars scattered inside until there are 5,000;
// the bodies start in free cells, moving in all directions.
const Layout& RoomLayout() {
    static const Layout layout = [] {
        Layout l;
        std::vector<char> wall(kSide * kSide, 0);
        auto put = [&](int x, int y) {
            if (wall[y * kSide + x]) return;
            wall[y * kSide + x] = 1;
            l.tiles.push_back({static_cast<float>(x), static_cast<float>(y)});
        };
        for (int i = 0; i < kSide; ++i) {
            put(i, 0);
            put(i, kSide - 1);
            put(0, i);
            put(kSide - 1, i);
        }
        std::uint32_t s = 12345;
        auto next = [&s] {  // the high bits of an LCG: its low bits repeat too soon
            s = s * 1664525u + 1013904223u;
            return s >> 8;
        };
        while (static_cast<int>(l.tiles.size()) < kTiles) put(1 + next() % (kSide - 2), 1 + next() % (kSide - 2));
        while (static_cast<int>(l.bodies.size()) < kBodies) {
            int x = 1 + next() % (kSide - 2), y = 1 + next() % (kSide - 2);
            if (wall[y * kSide + x]) continue;
            wall[y * kSide + x] = 2;
            float a = static_cast<float>(next() % 3600) * 0.1f * kDeg2Rad;
            l.bodies.push_back({static_cast<float>(x), static_cast<float>(y)});
            l.velocities.push_back({std::cos(a) * kSpeed, std::sin(a) * kSpeed});
        }
        return l;
    }();
    return layout;
}

// How the wall tiles are built: one object with a BoxCollider2D each, or
// one object with a TilemapCollider2D holding them all (the map path).
enum TileObjects { kObjectPerTile = 0, kOneTilemap = 1 };

// Our layer: objects with components.
struct OurRoom {
    Runtime rt;
    PhysicsSystem physics{rt};
    explicit OurRoom(int tiles = kObjectPerTile, int bodies = kBodies) {
        log::SetStderrEnabled(false);
        rt.CreateScene("Room");
        const Layout& l = RoomLayout();
        GameObject* walls = GameObject::Create("Walls");
        if (tiles == kOneTilemap) {
            std::vector<Rect> boxes;
            for (Vec2 p : l.tiles) boxes.push_back({p.x - 0.5f, p.y - 0.5f, 1, 1});
            walls->AddComponent<TilemapCollider2D>()->SetBoxes(std::move(boxes));
        } else {
            for (Vec2 p : l.tiles) {
                GameObject* t = GameObject::Create("Tile", walls);
                t->transform().SetPosition({p.x, p.y, 0});
                t->AddComponent<BoxCollider2D>();
            }
        }
        for (size_t i = 0; i < static_cast<size_t>(bodies); ++i) {
            GameObject* b = GameObject::Create("Body");
            b->transform().SetPosition({l.bodies[i].x, l.bodies[i].y, 0});
            auto* rb = b->AddComponent<Rigidbody2D>();
            rb->SetConstraints(RigidbodyConstraints2D::FreezeRotation);
            auto* c = b->AddComponent<CircleCollider2D>();
            c->SetRadius(kRadius);
            c->SetFriction(0);
            c->SetBounciness(1);
            rb->SetVelocity(l.velocities[i]);
        }
        for (int i = 0; i < kWarmUpSteps; ++i) Step();
    }
    void Step() { physics.PhysicsStep(kStep); }
};

// Raw Box2D: the same bodies, shapes, materials and masses. The tiles are
// either a static body each (the plain mapping) or fixtures of one static
// body (what our layer does with colliders that have no Rigidbody2D).
enum RawTiles { kBodyPerTile = 0, kOneStaticBody = 1 };

struct RawRoom {
    b2World world{b2Vec2(0, 0)};
    explicit RawRoom(int tiles = kBodyPerTile, int bodies = kBodies) {
        const bool oneStaticBody = tiles == kOneStaticBody;
        const Layout& l = RoomLayout();
        b2PolygonShape box;
        box.SetAsBox(0.5f, 0.5f);
        b2FixtureDef tile;
        tile.shape = &box;
        tile.density = 1;
        tile.friction = 0.4f;
        const b2BodyDef groundDef;
        b2Body* ground = oneStaticBody ? world.CreateBody(&groundDef) : nullptr;
        for (Vec2 p : l.tiles) {
            if (ground) {
                box.SetAsBox(0.5f, 0.5f, b2Vec2(p.x, p.y), 0);
                ground->CreateFixture(&tile);
                continue;
            }
            b2BodyDef def;
            def.position.Set(p.x, p.y);
            world.CreateBody(&def)->CreateFixture(&tile);
        }
        b2CircleShape circle;
        circle.m_radius = kRadius;
        b2FixtureDef ball;
        ball.shape = &circle;
        ball.density = 1;
        ball.friction = 0;
        ball.restitution = 1;
        for (size_t i = 0; i < static_cast<size_t>(bodies); ++i) {
            b2BodyDef def;
            def.type = b2_dynamicBody;
            def.position.Set(l.bodies[i].x, l.bodies[i].y);
            def.linearVelocity.Set(l.velocities[i].x, l.velocities[i].y);
            def.fixedRotation = true;
            def.angularDamping = 0.05f;
            b2Body* b = world.CreateBody(&def);
            b->CreateFixture(&ball);
            b2MassData md;
            b->GetMassData(&md);
            md.mass = 1;
            b->SetMassData(&md);
        }
        for (int i = 0; i < kWarmUpSteps; ++i) Step();
    }
    void Step() { world.Step(kStep, PhysicsSystem::kVelocityIterations, PhysicsSystem::kPositionIterations); }
};

void BM_RawBox2DStep(benchmark::State& state) {
    RawRoom room(static_cast<int>(state.range(0)));
    for (auto _ : state) room.Step();
    state.counters["contacts"] = static_cast<double>(room.world.GetContactCount());
}
BENCHMARK(BM_RawBox2DStep)->ArgName("oneStaticBody")->Arg(kBodyPerTile)->Arg(kOneStaticBody)->Unit(benchmark::kMicrosecond);

void BM_OurPhysicsStep(benchmark::State& state) {
    OurRoom room(static_cast<int>(state.range(0)));
    const long before = test_support::Allocations();
    std::int64_t steps = 0;
    for (auto _ : state) {
        room.Step();
        ++steps;
    }
    state.counters["allocs/step"] =
        static_cast<double>(test_support::Allocations() - before) / static_cast<double>(steps ? steps : 1);
    state.counters["pairs"] = static_cast<double>(room.physics.contactPairCount());
    state.counters["contacts"] = static_cast<double>(room.physics.world().GetContactCount());
}
BENCHMARK(BM_OurPhysicsStep)->ArgName("tilemap")->Arg(kObjectPerTile)->Arg(kOneTilemap)->Unit(benchmark::kMicrosecond);

// Both worlds in turns of 50 steps (so that each runs with its own data in
// the caches, as it would in a game), timed apart; prints ours / raw.
// Args: how our tiles are built, how raw Box2D's are.
void BM_OursOverRawRatio(benchmark::State& state) {
    constexpr int kTurn = 50;
    RawRoom raw(static_cast<int>(state.range(1)));
    OurRoom ours(static_cast<int>(state.range(0)));
    using Clock = std::chrono::steady_clock;
    double rawSeconds = 0, ourSeconds = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        for (int i = 0; i < kTurn; ++i) raw.Step();
        auto t1 = Clock::now();
        for (int i = 0; i < kTurn; ++i) ours.Step();
        auto t2 = Clock::now();
        rawSeconds += std::chrono::duration<double>(t1 - t0).count();
        ourSeconds += std::chrono::duration<double>(t2 - t1).count();
    }
    const double steps = static_cast<double>(state.iterations()) * kTurn;
    state.counters["raw_us"] = rawSeconds / steps * 1e6;
    state.counters["ours_us"] = ourSeconds / steps * 1e6;
    state.counters["ratio"] = rawSeconds > 0 ? ourSeconds / rawSeconds : 0;
}
BENCHMARK(BM_OursOverRawRatio)
    ->ArgNames({"ourTilemap", "rawOneBody"})
    ->Args({kOneTilemap, kOneStaticBody})     // each side's best way to hold a map's walls
    ->Args({kObjectPerTile, kBodyPerTile})    // each side's plain one-per-tile mapping
    ->Args({kObjectPerTile, kOneStaticBody})  // the worst pairing for us
    ->Unit(benchmark::kMillisecond)
    ->MinTime(3.0);

// The fixed part of a step: the walls alone, nothing moving.
void BM_WallsOnlyRaw(benchmark::State& state) {
    RawRoom room(static_cast<int>(state.range(0)), 0);
    for (auto _ : state) room.Step();
}
BENCHMARK(BM_WallsOnlyRaw)->ArgName("oneStaticBody")->Arg(kBodyPerTile)->Arg(kOneStaticBody)->Unit(benchmark::kMicrosecond);

void BM_WallsOnlyOurs(benchmark::State& state) {
    OurRoom room(static_cast<int>(state.range(0)), 0);
    for (auto _ : state) room.Step();
}
BENCHMARK(BM_WallsOnlyOurs)->ArgName("tilemap")->Arg(kObjectPerTile)->Arg(kOneTilemap)->Unit(benchmark::kMicrosecond);

}  // namespace
