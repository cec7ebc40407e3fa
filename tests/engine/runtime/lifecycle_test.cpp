#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/object/field_traits.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/template.h"

using namespace engine;

namespace {
std::vector<std::string> g_calls;

class Probe : public Component {
    SPROUT_COMPONENT(Probe)
public:
    std::string label = "p";
    bool spawnInStart = false;
    bool spawnInUpdate = false;
    bool destroySelfInStart = false;
    void Awake() override { g_calls.push_back(label + ".Awake"); }
    void OnEnable() override { g_calls.push_back(label + ".OnEnable"); }
    void Start() override {
        g_calls.push_back(label + ".Start");
        if (spawnInStart) Spawn(label + "s");
        if (destroySelfInStart) GameObject::Destroy(gameObject());
    }
    void Update() override {
        g_calls.push_back(label + ".Update");
        if (spawnInUpdate) {
            spawnInUpdate = false;
            Spawn(label + "u");
        }
    }
    void LateUpdate() override { g_calls.push_back(label + ".LateUpdate"); }
    void OnDisable() override { g_calls.push_back(label + ".OnDisable"); }
    void OnDestroy() override { g_calls.push_back(label + ".OnDestroy"); }
    static void Spawn(const std::string& l) {
        auto* go = GameObject::Create(l);
        auto* p = go->AddComponent<Probe>();
        (void)p;
    }
    static void Describe(TypeBuilder<Probe>& t) {
        t.Field("label", &Probe::label).Field("spawnInStart", &Probe::spawnInStart);
    }
};
SPROUT_REGISTER_COMPONENT(Probe, Component)

std::vector<std::string> Take() {
    auto v = g_calls;
    g_calls.clear();
    return v;
}
}  // namespace

TEST(Lifecycle, CreateEnableStartUpdateDestroyOrder) {
    Runtime rt;
    rt.CreateScene("Test");
    auto* go = GameObject::Create("a");
    go->AddComponent<Probe>()->label = "p";
    // Awake ran with the default label (inside AddComponent).
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.Awake", "p.OnEnable"}));
    rt.Frame(1.0 / 60);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.Start", "p.Update", "p.LateUpdate"}));
    GameObject::Destroy(go);
    rt.Frame(1.0 / 60);
    EXPECT_EQ(Take(), (std::vector<std::string>{"p.Update", "p.LateUpdate", "p.OnDisable", "p.OnDestroy"}));
}

TEST(Lifecycle, HandlesReadAbsentAfterDestroy) {
    Runtime rt;
    rt.CreateScene("Test");
    auto* go = GameObject::Create("a");
    Ref<GameObject> ref(go);
    auto* child = GameObject::Create("b", go);
    Ref<GameObject> childRef(child);
    GameObject::Destroy(go);
    EXPECT_TRUE(ref);  // still there until the end of the frame
    rt.Frame(1.0 / 60);
    EXPECT_FALSE(ref);
    EXPECT_FALSE(childRef);
    Take();
}
