/*
 * Checks when components and objects get their callbacks, and when they go away, by running whole
 * frames and comparing a recorded list of calls. Probe appends its label and the callback's name
 * to a global list, and Take hands that list over and empties it, so a comparison covers what
 * happened since the last Take. Destruction is queued and carried out at the end of a frame, so
 * the tests step a frame between a destroy and the check for its effect. The list is shared by all
 * tests here, and calls recorded while a runtime shuts down must be cleared before the next
 * comparison.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/field_traits.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/template.h"

using namespace engine;

namespace {
std::vector<std::string> g_calls;

// Records every callback; settings make it spawn or destroy at chosen moments.
class Probe : public Component {
    SPROUT_COMPONENT(Probe)
public:
    std::string label = "p";
    bool spawnInStart = false;
    bool spawnInUpdate = false;
    bool destroySelfInStart = false;
    bool destroySelfInUpdate = false;
    bool disableChildInAwake = false;
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override {
        g_calls.push_back(label + ".Start");
        // The new probe has spawnInStart off, so the chain ends after one. The letter added to the
        // label tells the two apart.
        if (spawnInStart) Spawn(label + "s");
        // The object lives on until the end of the frame, so finishing this callback on it is
        // fine.
        if (destroySelfInStart) GameObject::Destroy(gameObject());
    }
    void Update() override {
        g_calls.push_back(label + ".Update");
        if (spawnInUpdate) {
            // Cleared first, so that later frames do not spawn again.
            spawnInUpdate = false;
            Spawn(label + "u");
        }
        if (destroySelfInUpdate) GameObject::Destroy(gameObject());
    }
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
    // Builds the probe on an inactive object, which holds Awake and OnEnable back until the last
    // SetActive. Both have therefore been recorded by the time this returns, but Start has not.
    static Probe* Spawn(const std::string& l) {
        auto* go = GameObject::Create(l);
        go->SetActive(false);  // so the label is set before Awake
        auto* p = go->AddComponent<Probe>();
        p->label = l;
        go->SetActive(true);
        return p;
    }
    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("label", &Probe::label)
            .Field("spawnInStart", &Probe::spawnInStart)
            .Field("spawnInUpdate", &Probe::spawnInUpdate)
            .Field("destroySelfInStart", &Probe::destroySelfInStart);
    }
};
SPROUT_REGISTER_COMPONENT(Probe, Component)

std::vector<std::string> Take() {
    auto v = g_calls;
    g_calls.clear();
    return v;
}
using Calls = std::vector<std::string>;

struct Fixture : ::testing::Test {
    Runtime rt;
    Fixture() {
        rt.CreateScene("Test");
        // Drops what the previous test's runtime may have recorded while it was torn down.
        g_calls.clear();
    }
    void Frame() { rt.Frame(1.0 / 60); }
};
}  // namespace

TEST(Lifecycle, OrderTable) {
    struct Case {
        const char* name;
        std::function<void()> setup;
        Calls frame1;
        Calls frame2;
    };
    // Starts run in one pass before the updates. With spawnInStart, "as" joins the pass still
    // running, so it starts and updates in the same frame. With spawnInUpdate that pass is over:
    // "au" is awake at once, but its Start opens frame 2, ahead of a.Update. An object marked for
    // destruction is skipped by the remaining passes, so a destroy in Start means no Update.
    std::vector<Case> cases = {
        {"created before the frame",
         [] { Probe::Spawn("a"); },
         {"a.Start", "a.Update", "a.LateUpdate"},
         {"a.Update", "a.LateUpdate"}},
        {"created in Update: starts on the next frame, not in this one",
         [] { Probe::Spawn("a")->spawnInUpdate = true; },
         {"a.Start", "a.Update", "au.Awake", "au.OnEnable", "a.LateUpdate"},
         {"au.Start", "a.Update", "au.Update", "a.LateUpdate", "au.LateUpdate"}},
        {"created in Start: starts in the same pass and updates this frame",
         [] { Probe::Spawn("a")->spawnInStart = true; },
         {"a.Start", "as.Awake", "as.OnEnable", "as.Start", "a.Update", "as.Update", "a.LateUpdate", "as.LateUpdate"},
         {"a.Update", "as.Update", "a.LateUpdate", "as.LateUpdate"}},
        {"destroyed during its own Start: no more frame calls, gone at the end of the frame",
         [] { Probe::Spawn("a")->destroySelfInStart = true; },
         {"a.Start", "a.OnDisable", "a.OnDestroy"},
         {}},
        {"destroyed in Update",
         [] { Probe::Spawn("a")->destroySelfInUpdate = true; },
         {"a.Start", "a.Update", "a.OnDisable", "a.OnDestroy"},
         {}},
        {"created and destroyed before its first frame: never starts",
         [] { GameObject::Destroy(Probe::Spawn("a")->gameObject()); },
         {"a.OnDisable", "a.OnDestroy"},
         {}},
        {"disabled component gets no frame calls",
         [] { Probe::Spawn("a")->SetEnabled(false); },
         {},
         {}},
        {"inactive object gets no frame calls",
         [] { Probe::Spawn("a")->gameObject()->SetActive(false); },
         {},
         {}},
    };
    for (auto& c : cases) {
        SCOPED_TRACE(c.name);
        Runtime local;
        local.CreateScene("T");
        c.setup();
        // This also discards anything recorded when the previous case's runtime ended.
        Take();  // creation callbacks of the setup itself
        local.Frame(1.0 / 60);
        Calls f1 = Take();
        local.Frame(1.0 / 60);
        Calls f2 = Take();
        EXPECT_EQ(f1, c.frame1);
        EXPECT_EQ(f2, c.frame2);
    }
}

TEST_F(Fixture, AwakeInsideCreateAndEnableOrder) {
    auto* go = GameObject::Create("a");
    // Awake runs inside AddComponent, before a label could be set, hence the default "p".
    go->AddComponent<Probe>();
    EXPECT_EQ(Take(), (Calls{"p.Awake", "p.OnEnable"}));
    go->SetActive(false);
    EXPECT_EQ(Take(), (Calls{"p.OnDisable"}));
    // The object was switched off before its first frame, so Start is still owed. It comes in the
    // first frame after reactivation, while Awake is not repeated.
    Frame();
    EXPECT_EQ(Take(), Calls{});
    go->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"p.OnEnable"}));
    Frame();
    EXPECT_EQ(Take(), (Calls{"p.Start", "p.Update", "p.LateUpdate"}));
}

TEST_F(Fixture, InactiveObjectAwakesOnFirstActivation) {
    auto* parent = GameObject::Create("parent");
    parent->SetActive(false);
    auto* child = GameObject::Create("child", parent);
    // No callback has run yet under the inactive parent, so the label is in place in time for
    // Awake.
    child->AddComponent<Probe>()->label = "c";
    EXPECT_EQ(Take(), Calls{});
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    parent->SetActive(true);
    EXPECT_EQ(Take(), (Calls{"c.Awake", "c.OnEnable"}));
    EXPECT_TRUE(child->activeInHierarchy());
}

TEST_F(Fixture, HandlesAfterDestroyAndSceneUnload) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    auto* child = GameObject::Create("b", go);
    Ref<Probe> probe(child->AddComponent<Probe>());
    // Takes the child and its probe along, so both handles turn false after the frame. The raw
    // pointers go and child are not usable from then on.
    GameObject::Destroy(go);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    Frame();
    EXPECT_FALSE(ref);
    EXPECT_FALSE(probe);
    EXPECT_TRUE(ref == nullptr);

    Scene* other = rt.CreateScene("Other");
    // New objects go into the active scene, so this has to come before Spawn.
    rt.SetActiveScene(other);
    Ref<Probe> inOther(Probe::Spawn("x"));
    EXPECT_EQ(inOther->gameObject()->scene(), other);
    auto op = rt.UnloadSceneAsync(other);
    // Unloading waits for the next frame as well: until then the objects exist and the operation
    // is not done.
    EXPECT_TRUE(inOther);
    EXPECT_FALSE(op->isDone);
    Frame();
    EXPECT_TRUE(op->isDone);
    EXPECT_FALSE(inOther);
    Calls c = Take();
    EXPECT_NE(std::find(c.begin(), c.end(), "x.OnDestroy"), c.end());
}

TEST_F(Fixture, DestroyComponentOnly) {
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    Take();
    // The object stays, and the probe never had a frame, so no Start comes before its OnDisable.
    GameObject::Destroy(p);
    Frame();
    EXPECT_EQ(Take(), (Calls{"p.OnDisable", "p.OnDestroy"}));
    EXPECT_EQ(go->GetComponent<Probe>(), nullptr);
    Frame();
    EXPECT_EQ(Take(), Calls{});
}

TEST_F(Fixture, DelayedDestroyUsesScaledTime) {
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    GameObject::Destroy(go, 0.5f);
    rt.Frames(20);  // 0.33 s
    EXPECT_TRUE(ref);
    // At scale 0 these 60 frames add nothing to the 0.33 s so far. The last 20 bring it to 0.67 s,
    // past the delay of 0.5.
    rt.SetTimeScale(0);
    rt.Frames(60);
    EXPECT_TRUE(ref);
    rt.SetTimeScale(1);
    rt.Frames(20);
    EXPECT_FALSE(ref);
}

TEST_F(Fixture, ParentBeforeChildAndTransformHierarchy) {
    auto* parent = GameObject::Create("parent");
    parent->transform().SetLocalPosition({2, 0, 0});
    parent->transform().SetLocalEulerAngles({0, 0, 90});
    auto* child = GameObject::Create("child", parent);
    child->transform().SetLocalPosition({1, 0, 0});
    Vec3 p = child->transform().Position();
    // A quarter turn takes the child's (1, 0) to (0, 1), and the parent's (2, 0) makes it (2, 1).
    // After the half turn about y it is (-1, 0) + (2, 0) = (1, 0).
    EXPECT_NEAR(p.x, 2, 1e-5);
    EXPECT_NEAR(p.y, 1, 1e-5);
    // Facing left: (0,180,0) mirrors local x.
    parent->transform().SetLocalEulerAngles({0, 180, 0});
    p = child->transform().Position();
    EXPECT_NEAR(p.x, 1, 1e-5);
    EXPECT_NEAR(child->transform().Right().x, -1, 1e-5);
    // Re-parent keeping the world position.
    auto* other = GameObject::Create("other");
    other->transform().SetLocalPosition({10, 10, 0});
    // The child stays at (1, 0), so its local position becomes (-9, -10). Keeping the local
    // position instead would put it at (11, 10).
    child->SetParent(other, true);
    p = child->transform().Position();
    EXPECT_NEAR(p.x, 1, 1e-4);
    EXPECT_NEAR(p.y, 0, 1e-4);
    EXPECT_EQ(other->children().size(), 1u);
    EXPECT_TRUE(parent->children().empty());
}

TEST(Lifecycle, RuntimeEndsWithDestroysStillQueued) {
    // A component destroyed in the last frame's work must not be touched after
    // the scene that owned it is gone.
    auto rt = std::make_unique<Runtime>();
    rt->CreateScene("T");
    auto* go = GameObject::Create("a");
    auto* p = go->AddComponent<Probe>();
    GameObject::Destroy(p);
    GameObject::Destroy(GameObject::Create("b"));
    // Both destroys are still queued, as no frame has run. The test has no expectations: it passes
    // if the shutdown gets through.
    rt.reset();
    g_calls.clear();
}

TEST(StateHash, TextThatIsNotUtf8IsHashedNotThrown) {
    {
        Runtime rt;
        rt.CreateScene("Test");
        Probe* p = Probe::Spawn("probe");
        const std::uint64_t before = rt.StateHash();
        // The byte E9 opens a three-byte sequence in UTF-8, and nothing follows it, so the text is
        // invalid. The label is a described field and the one thing changed since the first hash.
        p->label = std::string("caf\xe9", 4);  // a Latin-1 terms file shows up in a text
        std::uint64_t bad = 0;
        EXPECT_NO_THROW(bad = rt.StateHash());
        EXPECT_NE(bad, before);
        // The same state must give the same hash, also for invalid text.
        EXPECT_EQ(rt.StateHash(), bad);
    }
    g_calls.clear();
}

// The end-of-frame destruction removes many siblings at once: those that stay
// keep their order, and an object destroyed with its ancestor in one frame
// gets its callbacks once, whichever was destroyed first.
TEST_F(Fixture, DestroyingManySiblingsKeepsTheOthersInOrderAndCallsEachOnce) {
    GameObject* parent = GameObject::Create("parent");
    std::vector<GameObject*> kids;
    for (int i = 0; i < 10; ++i) kids.push_back(GameObject::Create(std::to_string(i), parent));
    // Out of order on purpose, with the first, the last and two neighbours among them.
    for (int i : {7, 0, 3, 4, 9}) GameObject::Destroy(kids[static_cast<size_t>(i)]);
    Frame();
    std::vector<std::string> left;
    for (const GameObject* c : parent->children()) left.push_back(c->name());
    EXPECT_EQ(left, (std::vector<std::string>{"1", "2", "5", "6", "8"}));

    Probe* deep = Probe::Spawn("deep");
    // Children 1 and 2 survived the frame above, so their pointers still hold. The destroyed ones
    // in kids do not.
    deep->gameObject()->SetParent(kids[1], false);
    Probe* mid = Probe::Spawn("mid");
    mid->gameObject()->SetParent(kids[2], false);
    // Lets both probes start, so that the next frame records nothing but their removal.
    Frame();
    Take();
    GameObject::Destroy(deep->gameObject());  // before its ancestor
    GameObject::Destroy(parent);
    GameObject::Destroy(mid->gameObject());   // after its ancestor
    Frame();
    EXPECT_EQ(Take(), (Calls{"deep.OnDisable", "deep.OnDestroy", "mid.OnDisable", "mid.OnDestroy"}));
    // Both probes' objects had been moved under parent, so its removal leaves no root behind.
    EXPECT_TRUE(rt.ActiveScene()->roots().empty());
}
