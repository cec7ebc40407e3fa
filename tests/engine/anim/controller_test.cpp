/*
 * Loads controllers and clips from fixture folders, or from text in one case, and checks both how
 * they play and what is logged when the data is faulty. The keyed target is the probe component
 * from animator_test.cpp, which is created and read through the type registry because its class
 * can't be named here. Messages are matched by parts of their text, so rewording one in the engine
 * means changing it here too.
 */
#include <gtest/gtest.h>

#include "engine/anim/animator.h"
#include "engine/anim/animator_system.h"
#include "engine/base/log.h"
#include "engine/runtime/runtime.h"
#include "expect_logged_errors.h"

using namespace engine;
using namespace engine::anim;

namespace {
// Has the same runtime set-up as the fixture in animator_test.cpp, plus helpers that read the
// probe by field name.
struct ControllerFiles : ::testing::Test {
    Runtime rt;
    AnimatorSystem system;
    ControllerFiles() {
        rt.AddSystem(&system, engine::SystemOrder::Animators);
        rt.CreateScene("Test");
    }
    // The probe component of animator_test.cpp is the keyed target.
    Component* Probe(GameObject* go) { return go->AddComponent(*TypeRegistry::Find("AnimProbe")); }
    // Looks the field up by name, casts the component to the pointer its type description works
    // with, and reads the value back as JSON. The field must be described on the probe, as the
    // lookup result isn't checked.
    std::string Label(Component* probe) {
        return probe->Type().FindField("label")->save(probe->Type().castComponent(probe)).get<std::string>();
    }
    float Alpha(Component* probe) {
        return probe->Type().FindField("alpha")->save(probe->Type().castComponent(probe)).get<float>();
    }
};
}  // namespace

// Plays a machine whose controller and clips come from a folder, and watches the label track to
// tell which clip is being applied.
TEST_F(ControllerFiles, ControllerFromFilesPlaysAClipAssetByName) {
    // LoadAll returns the number of errors, so 0 means the whole folder loaded. The path is
    // relative, so the tests must be run from the directory that contains "tests".
    EXPECT_EQ(Assets::LoadAll("tests/fixtures/anim/good"), 0);
    const auto* c = Assets::Get<AnimatorController>("walker");
    ASSERT_NE(c, nullptr);
    GameObject* go = GameObject::Create("Walker");
    Component* probe = Probe(go);
    auto* a = go->AddComponent<Animator>();
    a->controller = c;
    rt.Frame(1.0 / 60);
    EXPECT_EQ(a->CurrentStateName(), "Stand");  // the named default, not the first state
    EXPECT_EQ(Label(probe), "stand");
    a->SetBool("Running", true);
    rt.Frame(1.0 / 60);
    // The new state's first key is applied in the same frame as the transition, not one frame
    // later.
    EXPECT_EQ(Label(probe), "walk_0");
    // The walk stood at time 0 after the frame that entered it, so 16 frames bring it to about
    // 0.267 s.
    rt.Frames(16, 1.0 / 60);  // past 0.25 s into the walk
    EXPECT_EQ(Label(probe), "walk_1");
    EXPECT_EQ(c->bindings.size(), 1u);  // both states key the same path: one binding
}

// Loads a folder of faulty data and checks that each fault is named in the log, and that what
// remains can still be played.
TEST_F(ControllerFiles, BrokenDataIsLoggedAndTheRestStillPlays) {
    test_support::ExpectLoggedErrors expectErrors;
    LogCapture log;
    int errors = Assets::LoadAll("tests/fixtures/anim/broken");
    // Only asks for some errors, so that adding another broken fixture doesn't upset the count.
    // The messages are checked one by one below.
    EXPECT_GT(errors, 0);
    EXPECT_TRUE(log.Contains("not_json.json: not valid JSON"));
    for (const char* expected : {
             "parameter \"Open\" is declared twice",
             "no component type \"NoSuchComponent\"",
             "AnimProbe has no field \"nosuchfield\"",
             "unknown member \"wobble\" of a state",
             "no state \"Nowhere\"; transition dropped",
             "no parameter \"Missing\"; transition dropped",
             "mode If does not fit the Float parameter \"Level\"",
             "has neither conditions nor an exit time",
         })
        EXPECT_TRUE(log.Contains(expected)) << expected;

    // The controller exists despite its faults: bad tracks and transitions are dropped singly and
    // don't take the asset with them.
    const auto* c = Assets::Get<AnimatorController>("broken_machine");
    ASSERT_NE(c, nullptr);
    GameObject* go = GameObject::Create("Chest");
    Component* probe = Probe(go);
    auto* a = go->AddComponent<Animator>();
    a->controller = c;
    rt.Frame(1.0 / 60);
    EXPECT_FLOAT_EQ(Alpha(probe), 0.25f);  // the valid track plays
    EXPECT_TRUE(log.Contains("track \"Lid:AnimProbe.alpha\" has no target (no child \"Lid\")"));
    // Usable although "Open" was declared twice; the duplicate is reported but doesn't remove the
    // parameter.
    a->SetBool("Open", true);
    rt.Frame(1.0 / 60);
    EXPECT_EQ(a->CurrentStateName(), "Opened");  // the one good transition
}

// The bad value passes loading and is refused only when the track writes it to the integer field,
// so this has to be tested by playing.
TEST_F(ControllerFiles, RefusedKeyValueStopsItsTrackWithOneLine) {
    test_support::ExpectLoggedErrors expectErrors;
    LogCapture log;
    const auto* c = static_cast<const AnimatorController*>(Assets::Add("AnimTest/refused", json::parse(R"({
        "type": "AnimatorController",
        "states": [{"name": "A", "clip": {"loop": true, "length": 0.1,
            "tracks": [{"path": ":AnimProbe.count", "keys": [[0, 1], [0.05, "many"]]}]}}]})")));
    ASSERT_NE(c, nullptr);
    GameObject* go = GameObject::Create("Counter");
    // Needed only as the track's target, so the returned pointer is dropped.
    Probe(go);
    go->AddComponent<Animator>()->controller = c;
    // Half a second is five rounds of the 0.1 s loop. The bad key at 0.05 s would come up in each
    // of them, so a count of 1 shows that the track was stopped after the first refusal.
    rt.Frames(30, 1.0 / 60);
    EXPECT_EQ(log.Count("got a value its field refused"), 1u);
    EXPECT_EQ(log.Count("expected an integer"), 1u);
}
