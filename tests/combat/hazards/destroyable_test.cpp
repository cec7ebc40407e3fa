// Breakable scenery: what breaks it, fire reaching only flammable things, and
// breaking exactly once.
#include <string>

#include "combat/hazards/destroyable_controller.h"
#include "combat/hazards/explosion_controller.h"
#include "combat/life/flammable_controller.h"
#include "core/maps/door_controller.h"
#include "engine/object/game_object.h"
#include "engine/scene/scene.h"
#include "expect_logged_errors.h"
#include "hazard_fixture.h"
#include "combat/hazards/hurt_zone_controller.h"
#include "combat/hazards/sludge_pool_controller.h"
#include "engine/base/files.h"
#include "engine/maps/maps.h"
#include "player/progress/loot_table_object.h"
#include "scene_search.h"

namespace combat::hazards::test {
namespace {

// Counts top-level objects across all loaded scenes and does not look at children. Objects already
// marked for destruction are left out, because they can still be in the root list for a while.
int RootsNamed(const std::string& name) {
    int n = 0;
    for (engine::Scene* scene : engine::SceneManager::LoadedScenes())
        for (engine::GameObject* go : scene->roots())
            if (go->name() == name && !go->IsDestroying()) ++n;
    return n;
}

// Gives the tests a drop that can be recognised: TestLoot has a name and no components, so finding
// it by name among the roots is enough to count the drops.
class Breaking : public HazardFixture {
protected:
    void SetUp() override {
        HazardFixture::SetUp();
        engine::Templates::Add("TestLoot", nlohmann::json::parse(R"({"name": "TestLoot"})"));
    }
    // A crate that always drops one TestLoot and counts its destroyed events.
    DestroyableController* CountingCrate(engine::Vec2 at, bool actuallyDestroy) {
        auto* crate = Make("Crate", at)->GetComponent<DestroyableController>();
        // A forced drop takes chance out of the test, so one break means exactly one TestLoot.
        crate->forcedDrop = engine::Templates::Get("TestLoot");
        // When false, the crate object remains in the scene after it breaks, which is how the test
        // can go on hitting a broken crate.
        crate->actuallyDestroy = actuallyDestroy;
        crate->destroyedEvents.AddListener([this] { ++destroyedEvents; });
        return crate;
    }
    // Kept in the fixture and not in the crate, so it can still be read once the crate is gone. It
    // adds up over all crates, so each case sets it back to 0.
    int destroyedEvents = 0;
};

// Both kinds of crate need the check. One that goes could still be hit by the second blast before
// it is removed, and one that stays can be hit at any later time.
TEST_F(Breaking, TwoBlastsInOnePhysicsStepBreakACrateOnce) {
    for (const bool stays : {false, true}) {
        SCOPED_TRACE(stays ? "a crate that stays" : "a crate that goes");
        destroyedEvents = 0;
        // The second case takes place 10 units away, clear of whatever the first one left behind.
        const engine::Vec2 at{stays ? 10.0f : 0.0f, 0};
        // A Ref reads as null once its object is destroyed, so it can be asked about a crate that
        // may no longer exist.
        engine::Ref<engine::GameObject> crate = CountingCrate(at, !stays)->gameObject();
        Step();
        Make("Explosion", at);
        // Slightly off centre but still over the crate. Both blasts are made before the next Step,
        // so they reach it in the same physics step.
        Make("Explosion", at + engine::Vec2{0.2f, 0});
        Step();
        EXPECT_EQ(destroyedEvents, 1);
        EXPECT_EQ(RootsNamed("TestLoot"), 1);
        EXPECT_EQ(static_cast<bool>(crate.Get()), stays);
        if (stays) {
            // Later hits on the broken crate do nothing either.
            auto* d = crate->GetComponent<DestroyableController>();
            // Hit reports whether it did anything, so a broken crate answers false to a blast
            // (true) and to a tool (false) alike. Destroy below is the direct way in and must
            // respect the broken state as well.
            EXPECT_FALSE(d->Hit(true, 5));
            EXPECT_FALSE(d->Hit(false, 5));
            d->Destroy();
            EXPECT_EQ(destroyedEvents, 1);
            EXPECT_EQ(RootsNamed("TestLoot"), 1);
        }
        // The loot is cleared away so that the next case again expects exactly one TestLoot and
        // not two.
        for (engine::Scene* scene : engine::SceneManager::LoadedScenes())
            for (engine::GameObject* go : scene->roots())
                if (go->name() == "TestLoot") engine::GameObject::Destroy(go);
        Seconds(1.0f);
    }
}

// What each kind of hit does to each kind of breakable thing.
TEST_F(Breaking, WhatBreaksWhat) {
    struct Row {
        const char* thing;  // template
        const char* hit;
        bool breaks;
    };
    // Damage matters for tools only: a tool that deals 0 leaves a crate whole, while a blast that
    // deals 0 still breaks it. Brambles resist even a tool that deals damage and give way to
    // blasts and fire.
    const Row rows[] = {
        {"Crate", "tool", true},          {"Crate", "zero-damage tool", false},
        {"Crate", "zero-damage blast", true},
        {"Bramble", "tool", false},       {"Bramble", "zero-damage blast", true},
        {"Bramble", "fire", true},        {"Crate", "fire", false},  // a crate has no flammable part
    };
    float x = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.hit) + " on a " + row.thing);
        // x grows before it is used, so the rows stand at 5, 10, 15 and so on, and things that
        // survive do not get in the way of later rows.
        engine::GameObject* go = Make(row.thing, {x += 5, 0});
        engine::Ref<engine::GameObject> ref = go;
        Step();
        auto* d = go->GetComponent<DestroyableController>();
        const std::string hit = row.hit;
        // The first argument of Hit tells a blast (true) from a tool (false), the second is the
        // damage.
        if (hit == "tool") d->Hit(false, 2);
        if (hit == "zero-damage tool") d->Hit(false, 0);
        if (hit == "zero-damage blast") d->Hit(true, 0);
        // Fire goes through the flammable part and not through Hit. A crate has no such part, so
        // nothing is called and its row expects it to survive.
        if (hit == "fire")
            if (auto* f = go->GetComponent<combat::life::FlammableController>()) f->DealDamage(1, 0);
        Step();
        // An empty Ref means that the thing was destroyed. The raw pointer `go` must not be used
        // at this point, as it may point to a destroyed object.
        EXPECT_EQ(!ref.Get(), row.breaks);
    }
}

// The rows hold two rules apart: a bomb door ignores a tool even at 3 damage, and the other door
// types ignore the very fire and blasts that open a bomb door.
TEST_F(Breaking, FireAndBlastsOpenABombDoorButNoOtherDoor) {
    struct Row {
        core::maps::DoorType type;
        const char* hit;
        bool opens;
    };
    const Row rows[] = {
        {core::maps::DoorType::Bomb, "fire", true},
        {core::maps::DoorType::Bomb, "blast", true},
        {core::maps::DoorType::Bomb, "tool", false},
        {core::maps::DoorType::Key, "fire", false},
        {core::maps::DoorType::Key, "blast", false},
        {core::maps::DoorType::Closed, "blast", false},
    };
    float x = 0;
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.hit) + " on door type " + std::to_string(static_cast<int>(row.type)));
        core::maps::DoorwayController* doorway = BombDoor({x += 5, 0});
        // BombDoor always makes a Bomb door, so the row's type is put in before the first Step,
        // while the doorway has not yet run a frame.
        doorway->doorType = row.type;
        doorway->closedIdentifier = "never_set";  // a Closed door stays shut by its condition
        Step(2);
        // Without this check a door that opened by itself would look like one opened by the hit.
        ASSERT_FALSE(doorway->opened);
        engine::GameObject* door = doorway->doorController.Get()->gameObject();
        const std::string hit = row.hit;
        if (hit == "fire") {
            if (auto* f = door->GetComponent<combat::life::FlammableController>()) f->DealDamage(1, 0);
        } else if (hit == "blast") {
            Make("Explosion", door->transform().Position().xy());
            Step(2);
        } else if (auto* d = core::base::FindOn<core::seams::Destroyable>(door)) {
            // The door is reached through the Destroyable interface, so the test does not depend
            // on which component carries it.
            d->Hit(false, 3);  // what a thrown tool does
        }
        Step();
        EXPECT_EQ(doorway->opened, row.opens);
    }
}

// Maps place hazards by template name (the Tiled object's type), with their
// settings as properties.
TEST_F(Breaking, MapsPlaceHazardsByTemplateName) {
    using nlohmann::json;
    const char* path = "tests/fixtures/maps/room.tmj";
    // If the file cannot be read, an empty object is parsed instead. The test then fails at its
    // own checks further down and not with a parse error.
    json doc = json::parse(engine::files::ReadText(path).value_or("{}"));
    json objects = json::array();
    int id = 1;
    for (const char* type : {"Crate", "Bramble", "HurtZone", "SludgePool", "SludgeMire", "Doorway"}) {
        // The x positions are 16, 56, 96 and so on up to 216, which keeps the six objects 40 apart
        // on the map.
        json o = {{"id", id}, {"name", type}, {"type", type}, {"x", 16 + 40 * (id - 1)}, {"y", 40},
                  {"width", 0}, {"height", 0}, {"point", true}, {"rotation", 0}, {"visible", true}};
        if (std::string(type) == "Doorway")
            o["properties"] = json::array({{{"name", "DoorwayController.doorType"}, {"type", "string"}, {"value", "Bomb"}},
                                           {{"name", "DoorwayController.opened"}, {"type", "bool"}, {"value", false}},
                                           {{"name", "DoorwayController.spawnerIndex"}, {"type", "string"}, {"value", "blast_me"}}});
        objects.push_back(o);
        ++id;
    }
    // Only the object list of the "Things" layer is replaced; the rest of the room comes from the
    // fixture map. The loop takes a reference, because a copy of the layer would leave the
    // document unchanged.
    for (json& layer : doc["layers"])
        if (layer["name"] == "Things") layer["objects"] = objects;
    const auto loaded = engine::maps::Maps::LoadDocument(doc, path, "maps/hazard_room");
    ASSERT_NE(loaded.tmpl, nullptr);
    EXPECT_EQ(loaded.errors, 0);
    engine::GameObject* map = engine::Instantiate(loaded.tmpl);
    Step(2);
    engine::GameObject* crate = test_support::FindNamed(map, "Crate");
    ASSERT_NE(crate, nullptr);
    EXPECT_NE(crate->GetComponent<DestroyableController>(), nullptr);
    EXPECT_NE(test_support::FindNamed(map, "Bramble")->GetComponent<combat::life::FlammableController>(), nullptr);
    EXPECT_NE(test_support::FindNamed(map, "HurtZone")->GetComponent<HurtZoneController>(), nullptr);
    EXPECT_TRUE(test_support::FindNamed(map, "SludgePool")->CompareTag("Sludge"));
    EXPECT_NE(test_support::FindNamed(map, "SludgeMire")->GetComponent<SludgePoolController>(), nullptr);
    auto* doorway = test_support::FindNamed(map, "Doorway")->GetComponent<core::maps::DoorwayController>();
    // Shows that the properties reached the component, as the doorway would otherwise not be known
    // to start closed. The blast below then also proves the Bomb type.
    ASSERT_FALSE(doorway->opened);

    engine::Ref<engine::GameObject> crateRef = crate;
    // Aimed 0.35 above the crate's origin, the same middle point that HazardFixture::Place uses
    // for crates.
    Make("Explosion", crate->transform().Position().xy() + engine::Vec2{0, 0.35f});
    Make("Explosion", doorway->transform().Position().xy());
    Step(2);
    EXPECT_FALSE(crateRef.Get());
    EXPECT_TRUE(doorway->opened);
}

}  // namespace
}  // namespace combat::hazards::test
