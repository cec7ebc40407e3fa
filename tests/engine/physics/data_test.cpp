// Layers, the collision matrix and component settings from data.
#include "engine/base/log.h"
#include "engine/scene/scene_builder.h"
#include "physics_test_support.h"
#include "expect_logged_errors.h"

using namespace physics_test;

namespace {

// Holds a mask and a filter, as game components do.
class FilterHolder : public Component {
    // The macro goes inside the class and the matching registration below it, at namespace scope.
    SPROUT_COMPONENT(FilterHolder)
public:
    LayerMask mask;
    ContactFilter2D filter;
    // Binds the keys "mask" and "filter" to the two members, so a component entry in scene data
    // can fill them by name.
    static void Describe(TypeBuilder<FilterHolder>& t) {
        t.Field("mask", &FilterHolder::mask).Field("filter", &FilterHolder::filter);
    }
};
// The type name given here is the one the JSON in SettingsFromSceneData uses in its "type" key.
SPROUT_REGISTER_COMPONENT(FilterHolder, Component)

}  // namespace

TEST(Layers, ProjectFileNamesTheLayersGameCodeUsesByNumber) {
    Runtime rt;  // loads data/layers.json
    EXPECT_EQ(LayerMask::NameToLayer("Default"), 0);
    EXPECT_EQ(LayerMask::NameToLayer("Ignore Raycast"), kIgnoreRaycastLayer);
    EXPECT_EQ(LayerMask::LayerToName(9), "Knocked");
    EXPECT_EQ(LayerMask::LayerToName(16), "Flee");
    // These names only have to exist; their numbers are left open, so the project file may reorder
    // them without failing this loop.
    for (const char* name : {"Player", "Enemy", "Item", "Wall", "Trigger"}) EXPECT_GE(LayerMask::NameToLayer(name), 0) << name;
    CollisionMatrix m;
    EXPECT_TRUE(m.Load("data/layers.json"));
    // One bit per layer number: Default at 0 and Flee at 16 give 1 + 65536 = 65537.
    EXPECT_EQ(LayerMask::GetMask({"Default", "Flee"}).value, (1u << 0) | (1u << 16));
}

TEST(Layers, CollisionMatrixFromText) {
    test_support::ExpectLoggedErrors expectErrors;
    Runtime rt;
    LogCapture logs;
    struct Case {
        const char* name;
        const char* text;
        bool ok;
        // Expected Collides results for the layer pairs 6-7, 9-6 and 9-9, checked by number even
        // where the text names no layers.
        bool playerEnemy, knockedPlayer, knockedKnocked;
    };
    // A name's place in the list is its layer number, so the unnamed entries matter: they put
    // Player at 6, Enemy at 7 and Knocked at 9. The failing cases expect every checked pair to go
    // on colliding.
    const Case cases[] = {
        {"pairs by name, either order",
         R"({"layers": ["Default","","","","","","Player","Enemy","","Knocked"],
             "ignoreCollisions": [["Knocked","Player"], ["Knocked","Knocked"]]})",
         true, true, false, false},
        {"by index", R"({"ignoreCollisions": [[6, 7]]})", true, false, true, true},
        {"no list: all collide", R"({"layers": ["Default"]})", true, true, true, true},
        {"an unknown name is logged and skipped", R"({"layers": ["Default"], "ignoreCollisions": [["Default","Nope"]]})",
         false, true, true, true},
        {"a malformed entry", R"({"ignoreCollisions": [["Default"], 7]})", false, true, true, true},
        {"not JSON", "{\"ignoreCollisions\": [", false, true, true, true},
        {"not a list", R"({"ignoreCollisions": {"a": "b"}})", false, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new matrix for each case keeps one case's ignored pairs out of the next.
        CollisionMatrix m;
        // The capture is shared by the whole loop, so it is emptied before each load to make the
        // count below belong to one case.
        logs.Clear();
        EXPECT_EQ(m.LoadFromText(c.text, "layers.json"), c.ok);
        // A good text logs nothing and a bad one logs a single line carrying the source name. The
        // malformed case has two bad entries, ["Default"] and 7, each reported separately, so the
        // bool adds one: 1 + 1 = 2. The std::string makes this a comparison of text, not of
        // pointers.
        EXPECT_EQ(logs.Count("layers.json"), c.ok ? 0u : 1u + (std::string(c.name) == "a malformed entry"));
        EXPECT_EQ(m.Collides(6, 7), c.playerEnemy);
        // The same pair the other way round: ignoring [6, 7] must also ignore 7 against 6.
        EXPECT_EQ(m.Collides(7, 6), c.playerEnemy);
        EXPECT_EQ(m.Collides(9, 6), c.knockedPlayer);
        EXPECT_EQ(m.Collides(9, 9), c.knockedKnocked);
    }
    CollisionMatrix missing;
    // An absent file counts as success and leaves layers colliding, unlike text that is present
    // but broken, which returns false.
    EXPECT_TRUE(missing.Load("tests/fixtures/physics/no-such-file.json"));
    EXPECT_TRUE(missing.Collides(3, 30));
}

TEST_F(PhysicsFixture, SettingsFromSceneData) {
    test_support::ExpectLoggedErrors expectErrors;
    LogCapture logs;
    LoadContext ctx;
    ctx.file = "inline";
    json objects = json::parse(R"([
      {"name": "Bomb", "layer": "Item", "position": [1, 2, 0],
       "components": [
         {"type": "Rigidbody2D", "bodyType": "Kinematic", "mass": 2.5, "drag": 1.5, "constraints": "FreezeRotation",
          "collisionDetection": "Continuous"},
         {"type": "CircleCollider2D", "radius": 0.25, "offset": [0, 0.5], "isTrigger": true},
         {"type": "FilterHolder", "mask": ["Wall", "Enemy"],
          "filter": {"useTriggers": false, "useLayerMask": true, "layerMask": "Player", "useDepth": true,
                     "minDepth": -1, "maxDepth": 1}}],
       "children": [
         {"name": "Shell", "components": [
           {"type": "CapsuleCollider2D", "size": [0.5, 2], "direction": "Horizontal"},
           {"type": "EdgeCollider2D", "points": [[0, 0], [1, 0], [1, 1]]},
           {"type": "PolygonCollider2D", "points": [[0, 0], [1, 0], [0, 1]], "bounciness": 0.5, "friction": 0}]}]},
      {"name": "Bad", "components": [{"type": "FilterHolder", "mask": ["NoSuchLayer"]},
                                     {"type": "Rigidbody2D", "bodyType": "Floating"}]}
    ])");
    // The null parent makes Bomb and Bad scene roots, which is where Find looks. Errors are
    // gathered in ctx and do not stop the build.
    rt.BuildObjects(objects, rt.ActiveScene(), nullptr, ctx);
    GameObject* bomb = Find("Bomb");
    ASSERT_NE(bomb, nullptr);
    auto* rb = bomb->GetComponent<Rigidbody2D>();
    EXPECT_EQ(rb->bodyType(), RigidbodyType2D::Kinematic);
    EXPECT_FLOAT_EQ(rb->mass(), 2.5f);
    EXPECT_FLOAT_EQ(rb->drag(), 1.5f);
    EXPECT_TRUE(rb->freezeRotation());
    EXPECT_EQ(rb->collisionDetectionMode(), CollisionDetectionMode2D::Continuous);
    auto* circle = bomb->GetComponent<CircleCollider2D>();
    EXPECT_FLOAT_EQ(circle->radius(), 0.25f);
    EXPECT_TRUE(circle->isTrigger());
    EXPECT_EQ(circle->attachedRigidbody(), rb);
    // The circle's centre is (1, 2 + 0.5) with radius 0.25, so it covers y 2.25 to 2.75 and holds
    // 2.6. Without the offset it would end at 2.25 and miss.
    EXPECT_NE(Physics2D::OverlapPoint({1, 2.6f}), nullptr);  // the offset applies
    auto* holder = bomb->GetComponent<FilterHolder>();
    // A mask can be written as a list of layer names, as here, or as one plain name, as in the
    // filter's layerMask below.
    EXPECT_EQ(holder->mask, LayerMask::GetMask({"Wall", "Enemy"}));
    EXPECT_FALSE(holder->filter.useTriggers);
    EXPECT_EQ(holder->filter.layerMask, LayerMask::GetMask({"Player"}));
    EXPECT_TRUE(holder->filter.useDepth);
    // Shell is a child, so Find, which searches only the roots, would not return it.
    GameObject* shell = bomb->FindChild("Shell");
    EXPECT_EQ(shell->GetComponent<CapsuleCollider2D>()->direction(), CapsuleDirection2D::Horizontal);
    EXPECT_EQ(shell->GetComponent<EdgeCollider2D>()->points().size(), 3u);
    EXPECT_FLOAT_EQ(shell->GetComponent<PolygonCollider2D>()->bounciness(), 0.5f);
    // Bomb's circle plus the capsule, edge and polygon on Shell: a child without a body of its own
    // attaches its colliders to the parent's.
    EXPECT_EQ(rb->attachedColliderCount(), 4);
    // Bad values are reported with their place and leave the defaults.
    EXPECT_TRUE(logs.Contains("NoSuchLayer"));
    EXPECT_TRUE(logs.Contains("Floating"));
    EXPECT_EQ(Find("Bad")->GetComponent<Rigidbody2D>()->bodyType(), RigidbodyType2D::Dynamic);
    // One error for the layer name and one for the body type, which also shows that nothing in
    // Bomb was rejected.
    EXPECT_EQ(ctx.errors, 2);
}

TEST_F(PhysicsFixture, ClonedTemplatesKeepTheirShapes) {
    GameObject* original = Ball("Original", {0, 0}, 1.5f, true);
    // Set in code after creation, so the clone has to carry over the current value and not a
    // default.
    original->GetComponent<Rigidbody2D>()->SetMass(4);
    std::vector<GameObject*> built;
    GameObject* copy = SceneBuilder::CloneTree(original, nullptr, rt.ActiveScene(), false, built);
    // CloneTree fills the list that Finish takes, so the order of these two calls matters.
    SceneBuilder::Finish(built, {copy});
    copy->transform().SetPosition({10, 0, 0});
    // Queries see a moved transform only after a step or a sync.
    Step();
    EXPECT_FLOAT_EQ(copy->GetComponent<CircleCollider2D>()->radius(), 1.5f);
    EXPECT_TRUE(copy->GetComponent<CircleCollider2D>()->isTrigger());
    EXPECT_FLOAT_EQ(copy->GetComponent<Rigidbody2D>()->mass(), 4);
    // The copy reaches from 8.5 to 11.5, so 11.4 is inside only if its shape kept the radius of
    // 1.5; the original ends at 1.5.
    EXPECT_NE(Physics2D::OverlapPoint({11.4f, 0}), nullptr);
    EXPECT_EQ(physics.bodyCount(), 2u);
}
