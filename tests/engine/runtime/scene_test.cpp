/*
 * Loads scenes, templates and assets from fixture folders and checks the live objects built from
 * them. Two small types, an asset and a component, describe their fields by name, and the loader
 * fills them from JSON before Awake runs. References are followed through each stage: from a scene
 * object to its target, from a template into its instance, and from a live object into its clone.
 * Broken input is checked by the messages it logs and by what is still built.
 */
#include <gtest/gtest.h>

#include "engine/base/log.h"
#include "engine/object/event_list.h"
#include "engine/object/field_traits.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene_builder.h"
#include "engine/scene/template.h"
#include "expect_logged_errors.h"

using namespace engine;

namespace {
class TestItem : public Asset {
    SPROUT_ASSET(TestItem)
public:
    std::string Index;
    int damage = 0;
    // Links one asset to another; after loading, the sword's next is the very object that
    // Assets::Get returns for the shield.
    const TestItem* next = nullptr;
    // The strings are the names the data files use, so renaming one here breaks the fixtures,
    // while the C++ member can be renamed freely.
    static void Describe(TypeBuilder<TestItem>& t) {
        t.Field("Index", &TestItem::Index).Field("damage", &TestItem::damage).Field("next", &TestItem::next);
    }
};
SPROUT_REGISTER_ASSET(TestItem, Asset)

class Holder : public Component {
    SPROUT_COMPONENT(Holder)
public:
    int count = 0;
    // Unlike the raw item pointer, a Ref tests false once its object is destroyed, so it can be
    // held across an unload.
    Ref<Holder> target;
    const TestItem* item = nullptr;
    EventList onUse;
    int awakeCount = -1;  // count seen in Awake: settings are in place before creation callbacks
    void Awake() override { awakeCount = count; }
    // Registered as a method in Describe, so an EventList in a scene file can call it by name.
    void Add(int n) { count += n; }
    // A scene field that is not listed here is reported as unknown and names this component, as
    // the Broken scene shows with "nosuch".
    static void Describe(TypeBuilder<Holder>& t) {
        t.Field("count", &Holder::count)
            .Field("target", &Holder::target)
            .Field("item", &Holder::item)
            .Field("onUse", &Holder::onUse)
            .Method("Add", &Holder::Add);
    }
};
SPROUT_REGISTER_COMPONENT(Holder, Component)

RuntimeOptions FixtureOptions() {
    RuntimeOptions o;
    o.dataRoot = "tests/fixtures/runtime";
    return o;
}

// Templates and Assets are static and outlive a test, so the constructor clears them before
// pointing them at the fixtures. The paths are relative, so the tests have to run from the folder
// that contains tests/.
struct SceneTest : ::testing::Test {
    Runtime rt{FixtureOptions()};
    SceneTest() {
        Templates::Clear();
        Templates::SetRoot("tests/fixtures/runtime/templates");
        Assets::Clear();
        Assets::LoadAll("tests/fixtures/runtime/assets");
    }
};
}  // namespace

TEST_F(SceneTest, AsyncLoadAndUnloadOverFrames) {
    rt.CreateScene("Managers");
    auto op = rt.LoadSceneAsync("Level");
    // The load is only requested here; the scene appears during the next frame, and until then
    // FindScene gives null.
    EXPECT_FALSE(op->isDone);
    EXPECT_EQ(rt.FindScene("Level"), nullptr);
    rt.Frame(1.0 / 60);
    ASSERT_TRUE(op->isDone);
    EXPECT_TRUE(op->succeeded);
    Scene* level = rt.FindScene("Level");
    ASSERT_NE(level, nullptr);
    ASSERT_EQ(level->roots().size(), 2u);

    GameObject* door = level->roots()[0];
    auto* h = door->GetComponent<Holder>();
    EXPECT_EQ(h->count, 3);
    // Equal to count, which shows that the settings were filled in before Awake ran; after a later
    // fill this would still be 0.
    EXPECT_EQ(h->awakeCount, 3);
    EXPECT_EQ(door->tag(), "Door");
    EXPECT_FLOAT_EQ(door->transform().Position().y, 2);
    ASSERT_TRUE(h->target);
    EXPECT_EQ(h->target->gameObject()->name(), "Knob");
    ASSERT_NE(h->item, nullptr);
    EXPECT_EQ(h->item->Index, "sword");
    EXPECT_EQ(h->item->next, Assets::Get<TestItem>("shield"));
    EXPECT_EQ(h->onUse.BoundCount(), 1);
    h->onUse.Invoke();
    EXPECT_EQ(h->target->count, 5);

    // The template instance with an override, its internal reference pointing at its own child.
    GameObject* crate = level->roots()[1];
    EXPECT_EQ(crate->name(), "Crate (1)");
    EXPECT_EQ(crate->tag(), "Item");
    // The scene's override wins over the template, whose own count is 1, as the next test reads
    // from a plain instance.
    EXPECT_EQ(crate->GetComponent<Holder>()->count, 9);
    ASSERT_TRUE(crate->GetComponent<Holder>()->target);
    EXPECT_EQ(crate->GetComponent<Holder>()->target->gameObject()->parent(), crate);
    EXPECT_EQ(crate->sourceTemplate(), Templates::Get("Crate"));

    auto unload = rt.UnloadSceneAsync(level);
    // Taken while the door is still alive. After the next frame the raw pointers level and door
    // dangle, and the Ref is what may still be asked.
    Ref<GameObject> doorRef(door);
    rt.Frame(1.0 / 60);
    EXPECT_TRUE(unload->isDone);
    EXPECT_FALSE(doorRef);
    EXPECT_FALSE(SceneManager::IsSceneLoaded("Level"));
}

TEST_F(SceneTest, InstantiateTemplateAndCloneLiveObject) {
    rt.CreateScene("Main");
    const Template* t = Templates::Get("Crate");
    ASSERT_NE(t, nullptr);
    // With no scene named, the instance goes into the active scene, so one has to be created
    // first.
    GameObject* a = Instantiate(t, Vec3{3, 4, 0});
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->scene(), rt.ActiveScene());
    EXPECT_FLOAT_EQ(a->transform().Position().x, 3);
    auto* ha = a->GetComponent<Holder>();
    // Awake already saw the template's count of 1; the 42 written below comes after it and leaves
    // awakeCount alone.
    EXPECT_EQ(ha->awakeCount, 1);
    ha->count = 42;  // a live change: clones copy the current settings
    GameObject* b = Instantiate(a);
    auto* hb = b->GetComponent<Holder>();
    EXPECT_EQ(hb->count, 42);
    EXPECT_EQ(hb->target->gameObject()->parent(), b);  // remapped into the copy
    EXPECT_NE(hb->target.Get(), ha->target.Get());
    // A clone of an instance still names the template the first object came from, not the object
    // it was copied from.
    EXPECT_EQ(b->sourceTemplate(), t);
    // The hidden prototype never runs callbacks.
    EXPECT_EQ(t->Prototype()->GetComponent<Holder>()->awakeCount, -1);
}

TEST_F(SceneTest, MalformedSceneNamesFileObjectAndField) {
    test_support::ExpectLoggedErrors expectErrors;
    LogCapture log;
    log::SetStderrEnabled(false);
    // Mistakes inside single objects are logged and the rest is built, so the result is not null;
    // the files below that cannot be used as a whole give null.
    Scene* s = rt.LoadSceneNow("Broken");
    log::SetStderrEnabled(true);
    ASSERT_NE(s, nullptr);  // what could be built is there
    EXPECT_TRUE(log.Contains("tests/fixtures/runtime/scenes/Broken.json: object \"Bad\": field \"count\": expected an integer"));
    EXPECT_TRUE(log.Contains("object \"Bad\": field \"nosuch\": unknown field of Holder"));
    EXPECT_TRUE(log.Contains("unknown component type \"NoSuchType\""));
    EXPECT_TRUE(log.Contains("object \"BadRef\": field \"target\": no object at \"Missing/Object\""));
    EXPECT_TRUE(log.Contains("cannot instantiate template \"NoSuchTemplate\""));
    EXPECT_TRUE(log.Contains("an object must be a JSON object"));
    EXPECT_EQ(s->roots()[0]->GetComponent<Holder>()->count, 1);

    // A fresh capture, so that messages from the Broken scene cannot satisfy the checks below.
    LogCapture log2;
    log::SetStderrEnabled(false);
    // Three different failures: a file that does not parse, a name with no file, and a name
    // refused because of its form.
    EXPECT_EQ(rt.LoadSceneNow("Truncated"), nullptr);
    EXPECT_EQ(rt.LoadSceneNow("Missing"), nullptr);
    EXPECT_EQ(rt.LoadSceneNow("../escape"), nullptr);
    log::SetStderrEnabled(true);
    EXPECT_TRUE(log2.Contains("Truncated.json: not a valid scene file"));
    EXPECT_TRUE(log2.Contains("no scene \"Missing\""));
    EXPECT_TRUE(log2.Contains("bad scene name"));
    auto op = rt.LoadSceneAsync("Missing");
    log::SetStderrEnabled(false);
    rt.Frame(1.0 / 60);
    log::SetStderrEnabled(true);
    EXPECT_TRUE(op->isDone);
    // A failed load still finishes, so isDone alone does not mean there is a scene; succeeded has
    // to be read as well.
    EXPECT_FALSE(op->succeeded);
}

TEST_F(SceneTest, AssetsByTypeAndFolder) {
    auto all = Assets::All<TestItem>("Database/Items");
    ASSERT_EQ(all.size(), 2u);
    // "shield" comes before "sword" because "h" sorts before "w".
    EXPECT_EQ(all[0]->Name(), "shield");  // ordered by path
    // The path and the short name lead to the same object, so comparing pointers is enough.
    EXPECT_EQ(Assets::Get<TestItem>("Database/Items/sword"), Assets::Get<TestItem>("sword"));
    EXPECT_EQ(Assets::Get<TestItem>("nothing"), nullptr);
    EXPECT_TRUE(Assets::All<TestItem>("Database/Other").empty());
}
