// Loading a 128 x 128 map with four tile layers and 300 template objects:
// reading the file and its tileset, turning it into a template (walls merged,
// every object property checked), and building it into a scene with physics.
// Goal: the whole load at most 30 ms.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <random>
#include <string>
#include <unistd.h>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/maps/maps.h"
#include "engine/object/field_traits.h"
#include "engine/physics/physics_system.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/template.h"

namespace {

using namespace engine;
using json = nlohmann::json;

// Cells along each side. At 16 pixels a cell the map spans 2048 pixels, the range the object
// positions below are drawn from.
constexpr int kSize = 128;
// The kinds take turns, so this gives 100 critters, 100 crates and 100 markers.
constexpr int kObjects = 300;

// What the objects carry: a few settings of each kind.
class BenchCritter : public Component {
    SPROUT_COMPONENT(BenchCritter)
public:
    int health = 1;
    float speed = 1;
    bool elite = false;
    std::string index;
    Color tint = Color::White();
    // These names are the second half of the map's property names: "BenchCritter.health" in
    // WriteMap is meant for "health" here. Renaming a field means changing both places.
    static void Describe(TypeBuilder<BenchCritter>& t) {
        t.Field("health", &BenchCritter::health)
            .Field("speed", &BenchCritter::speed)
            .Field("elite", &BenchCritter::elite)
            .Field("index", &BenchCritter::index)
            .Field("tint", &BenchCritter::tint);
    }
};
SPROUT_REGISTER_COMPONENT(BenchCritter, engine::Component)

json Prop(const char* name, const char* type, json value) { return {{"name", name}, {"type", type}, {"value", value}}; }

// Writes the map and its tileset into `dir`; returns the map's path.
std::string WriteMap(const std::filesystem::path& dir) {
    // A fixed seed gives the same map on every run, so times can be compared. All layers and
    // objects draw from this one sequence, so an extra draw changes everything generated after it.
    std::mt19937 rng(7);
    json tileset = {{"type", "tileset"}, {"name", "bench"}, {"tilewidth", 16}, {"tileheight", 16}, {"columns", 8},
                    {"tilecount", 64}, {"image", "bench.png"}, {"imagewidth", 128}, {"imageheight", 128},
                    {"margin", 0}, {"spacing", 0}};
    json tiles = json::array();
    // Only ids 8 to 15 collide. With firstgid 1 they appear in the map as 9 to 16, which only the
    // Walls layer uses: Ground holds 1 to 8, Detail 17 to 24 and Roofs 25 to 32.
    for (int id = 8; id < 16; ++id) tiles.push_back({{"id", id}, {"properties", {Prop("collides", "bool", true)}}});
    tileset["tiles"] = tiles;

    // Builds a tile layer, row by row, in which about fillPercent of the cells get one of the
    // eight tiles starting at id firstTile. A cell left at 0 is empty; the 1 added to the others
    // is the tileset's firstgid.
    auto layer = [&](int id, const char* name, int fillPercent, int firstTile) {
        std::vector<std::uint32_t> data(kSize * kSize, 0);
        for (auto& c : data)
            if (static_cast<int>(rng() % 100) < fillPercent) c = 1 + firstTile + rng() % 8;
        return json{{"id", id}, {"name", name}, {"type", "tilelayer"}, {"width", kSize}, {"height", kSize},
                    {"opacity", 1}, {"visible", true}, {"x", 0}, {"y", 0}, {"data", data}};
    };
    // Zero percent leaves the layer empty, so that the loop below can place the walls by rule
    // instead of by chance.
    json walls = layer(3, "Walls", 0, 8);
    for (int y = 0; y < kSize; ++y)
        for (int x = 0; x < kSize; ++x) {
            bool border = x == 0 || y == 0 || x == kSize - 1 || y == kSize - 1;
            // Picks 8 x 8 blocks on every fifth diagonal and fills a 3 x 2 corner of each. For x =
            // 33, y = 9 the block is (4, 1), whose sum 5 passes, and the remainders 1 and 1 are
            // inside the corner; the cell gets 9 + 42 % 8 = 11, a colliding tile.
            bool block = (x / 8 + y / 8) % 5 == 0 && x % 8 < 3 && y % 8 < 2;  // scattered pillars
            if (border || block) walls["data"][y * kSize + x] = 9 + (x + y) % 8;
        }
    json objects = json::array();
    const char* kinds[] = {"BenchCritter", "BenchCrate", "BenchMarker"};
    for (int i = 0; i < kObjects; ++i) {
        // Every fourth object is named, whatever its kind: object 4 is a crate called "Critter 4".
        // Positions run from 16 to 2031, which keeps them at least one cell from the map's edges.
        // Only crates have a size.
        json o = {{"id", i + 1}, {"name", i % 4 ? "" : "Critter " + std::to_string(i)}, {"type", kinds[i % 3]},
                  {"x", 16 + rng() % (kSize * 16 - 32)}, {"y", 16 + rng() % (kSize * 16 - 32)},
                  {"width", i % 3 == 1 ? 16 : 0}, {"height", i % 3 == 1 ? 16 : 0}, {"rotation", 0}, {"visible", true}};
        // Only critters carry properties, and each one sets all five fields. Health runs from 3 to
        // 7, so it always differs from the component's default of 1.
        if (i % 3 == 0)
            o["properties"] = {Prop("BenchCritter.health", "int", 3 + i % 5), Prop("BenchCritter.speed", "float", 1.5),
                               Prop("BenchCritter.elite", "bool", i % 7 == 0),
                               Prop("BenchCritter.index", "string", "critter_" + std::to_string(i)),
                               Prop("BenchCritter.tint", "color", "#ffff8040")};
        else if (i % 3 == 2)
            o["point"] = true;
        objects.push_back(o);
    }
    // The next ids must stay above those in use: layers take 1 to 5 and objects 1 to 300. The
    // tileset is named without a folder, so both files are written side by side.
    json map = {{"type", "map"}, {"version", "1.8"}, {"tiledversion", "1.8.2"}, {"orientation", "orthogonal"},
                {"renderorder", "right-down"}, {"infinite", false}, {"width", kSize}, {"height", kSize},
                {"tilewidth", 16}, {"tileheight", 16}, {"nextlayerid", 6}, {"nextobjectid", kObjects + 1},
                {"tilesets", {{{"firstgid", 1}, {"source", "bench.tsj"}}}},
                {"layers", {layer(1, "Ground", 100, 0), layer(2, "Detail", 30, 16), walls, layer(4, "Roofs", 10, 24),
                            {{"id", 5}, {"name", "Objects"}, {"type", "objectgroup"}, {"objects", objects},
                             {"opacity", 1}, {"visible", true}, {"x", 0}, {"y", 0}}}}};
    std::string path = (dir / "bench.tmj").string();
    files::WriteAtomic((dir / "bench.tsj").string(), tileset.dump());
    files::WriteAtomic(path, map.dump());
    return path;
}

// Owns the map files, the runtime and the physics that the benchmarks share. Members are built
// before the constructor body runs, so the runtime exists when the scene is created; physics is
// declared after rt because it is constructed from it.
struct BenchWorld {
    BenchWorld() {
        log::SetStderrEnabled(false);
        // The process id keeps two runs at the same time from writing to, or deleting, each
        // other's folder.
        dir = std::filesystem::temp_directory_path() / ("sprout-map-bench-" + std::to_string(::getpid()));
        std::filesystem::create_directories(dir);
        path = WriteMap(dir);
        // Templates are registered under the same names the map objects have as their type, before
        // any benchmark loads the map.
        Templates::Add("BenchCritter", json{{"name", "Critter"},
                                            {"components", {{{"type", "Rigidbody2D"}, {"bodyType", "Kinematic"}},
                                                            {{"type", "CircleCollider2D"}, {"radius", 0.4}},
                                                            {{"type", "BenchCritter"}}}}});
        Templates::Add("BenchCrate", json{{"name", "Crate"}, {"components", {{{"type", "BoxCollider2D"}}}}});
        Templates::Add("BenchMarker", json{{"name", "Marker"}});
        rt.CreateScene("Bench");
    }
    ~BenchWorld() {
        std::error_code ec;
        // The error_code form reports a failed removal through ec instead of throwing from the
        // destructor.
        std::filesystem::remove_all(dir, ec);
    }
    std::filesystem::path dir;
    std::string path;
    Runtime rt;
    physics::PhysicsSystem physics{rt};
};

// Built on the first call and kept until the program exits, so the map is written once. Each
// benchmark calls this before its timed loop, which leaves the setup out of the results.
BenchWorld& World() {
    static BenchWorld w;
    return w;
}

// Reading and converting: what Maps::Get does the first time a map is named.
void BM_MapToTemplate(benchmark::State& state) {
    BenchWorld& w = World();
    maps::Maps::Result r;
    for (auto _ : state) {
        // Without this, later rounds could find the map already loaded; the clearing itself is
        // part of the measured time.
        maps::Maps::Clear();
        r = maps::Maps::Load(w.path, "maps/bench");
        benchmark::DoNotOptimize(r.tmpl);
    }
    state.counters["objects"] = r.stats.objects;
    state.counters["wall_boxes"] = r.stats.wallBoxes;
    state.counters["errors"] = r.errors;
}
BENCHMARK(BM_MapToTemplate)->Unit(benchmark::kMillisecond);

// The whole load a map change pays: the template, then its instance in the
// scene (creation callbacks run, colliders join the physics world).
void BM_LoadAndBuildMap(benchmark::State& state) {
    BenchWorld& w = World();
    for (auto _ : state) {
        maps::Maps::Clear();
        const Template* t = maps::Maps::Load(w.path, "maps/bench").tmpl;
        GameObject* map = Instantiate(t);
        benchmark::DoNotOptimize(map);
        state.PauseTiming();
        // Counted while the map is still in the scene, before Destroy. Each round overwrites the
        // value, so the last one is reported.
        state.counters["colliders"] = static_cast<double>(w.physics.colliderCount());
        GameObject::Destroy(map);
        w.rt.Frame(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_LoadAndBuildMap)->Unit(benchmark::kMillisecond);

// Building another copy of a map already loaded (re-entering it).
void BM_InstantiateLoadedMap(benchmark::State& state) {
    BenchWorld& w = World();
    maps::Maps::Clear();
    // Loaded once, outside the loop, and every round builds from the same template, so only
    // Instantiate is timed.
    const Template* t = maps::Maps::Load(w.path, "maps/bench").tmpl;
    for (auto _ : state) {
        GameObject* map = Instantiate(t);
        benchmark::DoNotOptimize(map);
        state.PauseTiming();
        GameObject::Destroy(map);
        w.rt.Frame(1.0 / 60);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_InstantiateLoadedMap)->Unit(benchmark::kMillisecond);

}  // namespace
