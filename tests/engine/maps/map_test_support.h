/*
 * Gives the map tests a known starting point. MapFixture clears the global map and template
 * registries, points Maps at the fixture folder and registers "MapTestThing", a template whose
 * MapTestProbe has fields for map properties to override. A test loads a file, or a document read
 * with ReadJson and edited, then turns the template into live objects with Build. The registries
 * outlive a test, so the fixture clears them on the way in and on the way out.
 */
#pragma once
// Shared set-up for the map tests: a runtime with physics, the fixture room's
// template and a probe component whose fields cover every property type.
#include <gtest/gtest.h>

#include <string>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/maps/map_instance.h"
#include "engine/maps/maps.h"
#include "engine/maps/tilemap_renderer.h"
#include "engine/object/field_traits.h"
#include "engine/physics/colliders.h"
#include "engine/physics/physics_system.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/template.h"

namespace map_test {

using namespace engine;
using namespace engine::maps;

// Relative to the working directory, so the tests must be started from the folder that contains
// "tests".
inline const char* const kRoomFile = "tests/fixtures/maps/room.tmj";

class MapTestProbe : public Component {
    SPROUT_COMPONENT(MapTestProbe)
public:
    int count = 0;
    float speed = 0;
    bool flag = false;
    std::string label;
    Color tint = Color::White();
    Ref<GameObject> partner;
    Vec2 offset, spot;

    // Maps address a field by the name given here, as in "MapTestProbe.count", so renaming one
    // breaks the fixtures that use it.
    static void Describe(TypeBuilder<MapTestProbe>& t) {
        t.Field("count", &MapTestProbe::count)
            .Field("speed", &MapTestProbe::speed)
            .Field("flag", &MapTestProbe::flag)
            .Field("label", &MapTestProbe::label)
            .Field("tint", &MapTestProbe::tint)
            .Field("partner", &MapTestProbe::partner)
            .Field("offset", &MapTestProbe::offset)
            .Field("spot", &MapTestProbe::spot);
    }
};

// Never throws: an unreadable file gives null and malformed text gives a discarded value. Neither
// is an object, so is_object() detects both.
inline json ReadJson(const std::string& path) {
    auto text = files::ReadText(path);
    return text ? json::parse(*text, nullptr, false) : json();
}

class MapFixture : public ::testing::Test {
protected:
    MapFixture() {
        log::SetStderrEnabled(false);
        Maps::Clear();
        Templates::Clear();
        Maps::SetRoot("tests/fixtures/maps");
        Templates::Add("MapTestThing", json{{"name", "Thing"}, {"components", {{{"type", "MapTestProbe"}}}}});
        scene = rt.CreateScene("Test");
    }
    // This body runs before the members are destroyed, so objects built from the templates may
    // still be alive while the templates are cleared.
    ~MapFixture() override {
        Maps::Clear();
        Maps::SetRoot("");
        Templates::Clear();
        log::SetStderrEnabled(true);
    }

    // Builds the map as a root of the test scene.
    GameObject* Build(const Template* t) { return t ? Instantiate(t) : nullptr; }

    // Must stay above physics, which takes a reference to it on construction and is destroyed
    // first.
    Runtime rt;
    physics::PhysicsSystem physics{rt};
    Scene* scene = nullptr;
};

inline void ExpectNear(Vec2 a, Vec2 b, float eps = 1e-4f) {
    EXPECT_NEAR(a.x, b.x, eps);
    EXPECT_NEAR(a.y, b.y, eps);
}

}  // namespace map_test
