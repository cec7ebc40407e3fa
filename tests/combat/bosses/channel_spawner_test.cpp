// The channel spawner: its dice, the box that must be free, the one object it
// keeps alive, and the kill channel.
#include "boss_fixture.h"
#include "combat/bosses/channel_spawner_controller.h"
#include "engine/time/random.h"

namespace combat::bosses::test {
using namespace combat::life;
using namespace combat::life::test;
namespace {

// The one layer in the spawners' blocking mask. Colliders on any other layer must not stop a
// spawn.
constexpr int kWall = 10;

// A train whose boss-spawn loadout is asked for and counted.
struct CountingTrain : FakeTrain {
    int bossSpawnLoadouts = 0;
    // An empty list is enough, because the tests look at how often the loadout is asked for and
    // not at what it holds.
    std::vector<const player::progress::EliteObject*> GetBossSpawnEliteLoadout() override {
        ++bossSpawnLoadouts;
        return {};
    }
};

// Small templates stand in for real prefabs, and a spawner is driven through the game's channels
// as it would be in play. Spawners here share the channel "test_spawn", so one call reaches every
// spawner that is alive at the time.
class ChannelSpawnerTest : public BossFixture {
protected:
    void SetUp() override {
        BossFixture::SetUp();
        // The enemy has an EnemyBase and the prop below has none, which lets the tests tell a
        // living spawn from a plain object.
        Add(R"({"name": "TestSpawnEnemy", "tag": "Enemy",
            "components": [{"type": "Rigidbody2D", "bodyType": "Dynamic"},
                           {"type": "CircleCollider2D", "radius": 0.3},
                           {"type": "EnemyBase", "health": 4}]})");
        Add(R"({"name": "TestSpawnProp"})");
        Add(R"({"name": "TestSpawnEffect"})");
    }

    ChannelSpawnerController* Spawner(const char* prefab, int percentage, engine::Vec2 at = {},
                                      bool onAwake = false) {
        // The spawner gets a parent so that its spawn can be checked as a sibling, and so that
        // destroying the room removes the spawner with it.
        auto* room = engine::GameObject::Create("Room");
        auto* go = engine::GameObject::Create("Spawner", room);
        go->transform().SetPosition({at.x, at.y, 0});
        go->SetActive(false);  // settings first, then the creation step
        auto* s = go->AddComponent<ChannelSpawnerController>();
        s->channel = "test_spawn";
        s->percentageOfSpawning = percentage;
        s->spawnOnAwake = onAwake;
        s->layerMask = engine::physics::LayerMask::Layer(kWall);
        s->prefab = engine::Templates::Get(prefab);
        s->spawnEffectPrefab = engine::Templates::Get("TestSpawnEffect");
        go->SetActive(true);
        Step();  // subscribes
        return s;
    }
    void Call(const char* channel) { game->CallChannel(channel); }
};

// 0 and 100 percent must be exact, so a roll that is off by one at either end is likely to show
// over 200 calls. 50 percent should give about 100 spawns, with 75 to 125 accepted, and 1 percent
// about 2, with up to 10 accepted.
TEST_F(ChannelSpawnerTest, TheChanceIsPercentInAHundred) {
    struct Case {
        int percentage;
        int minSpawns, maxSpawns;  // out of 200 calls
    } cases[] = {{0, 0, 0}, {100, 200, 200}, {50, 75, 125}, {1, 0, 10}};
    for (const Case& c : cases) {
        // Seeding again for each case makes the rolls repeatable and independent of how many the
        // previous case used.
        engine::Random::Shared().InitState(7);
        ChannelSpawnerController* s = Spawner("TestSpawnProp", c.percentage, {static_cast<float>(c.percentage), 0});
        int spawns = 0;
        for (int i = 0; i < 200; ++i) {
            Call("test_spawn");
            if (engine::GameObject* g = s->GetSpawned()) {
                ++spawns;
                // The spawn has to be gone before the next call. Otherwise the spawner would
                // refuse to make another, and GetSpawned would still return the old one, which the
                // loop would count again.
                engine::GameObject::Destroy(g);
                Step();
            }
        }
        EXPECT_GE(spawns, c.minSpawns) << c.percentage;
        EXPECT_LE(spawns, c.maxSpawns) << c.percentage;
        // Removes the spawner with its room, so that it does not answer the calls of the next
        // case.
        engine::GameObject::Destroy(s->gameObject()->parent());
        Step();
    }
}

// A percentage of 100 takes the dice out, so a call that spawns nothing can be blamed on the live
// object.
TEST_F(ChannelSpawnerTest, SpawnsASiblingWithItsEffectAndKeepsOnlyOneAlive) {
    ChannelSpawnerController* s = Spawner("TestSpawnEnemy", 100, {2, 3});
    Call("test_spawn");
    engine::GameObject* first = s->GetSpawned();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->parent(), s->gameObject()->parent()) << "a sibling of the spawner";
    EXPECT_NEAR(first->transform().Position().x, 2, 1e-4f);
    EXPECT_NEAR(first->transform().Position().y, 3, 1e-4f);
    ASSERT_EQ(s->gameObject()->children().size(), 1u) << "the effect stays on the spawner";
    EXPECT_EQ(s->gameObject()->children()[0]->name(), "TestSpawnEffect");
    EXPECT_TRUE(first->GetComponent<EnemyBase>()->GetIsBossSpawn()) << "not counted as a kill";

    // Move it away so the box is free: the live object alone stops a second one.
    first->transform().SetPosition({20, 20, 0});
    Step();
    Call("test_spawn");
    EXPECT_EQ(s->GetSpawned(), first);
    EXPECT_EQ(Count("TestSpawnEnemy"), 1);

    engine::GameObject::Destroy(first);
    Step();
    Call("test_spawn");
    ASSERT_NE(s->GetSpawned(), nullptr) << "a new one once the last is gone";
    // The position shows that this is a new object at the spawner's place, since the old one had
    // been moved to {20, 20}.
    EXPECT_NEAR(s->GetSpawned()->transform().Position().x, 2, 1e-4f);
}

TEST_F(ChannelSpawnerTest, ABlockedBoxSpawnsNothingButOtherLayersDoNotBlock) {
    auto wall = [&](int layer, engine::Vec2 at) {
        auto* go = engine::GameObject::Create("Wall");
        go->SetLayer(layer);
        go->transform().SetPosition({at.x, at.y, 0});
        go->AddComponent<engine::physics::BoxCollider2D>()->SetSize({0.5f, 0.5f});
    };
    // Both walls stand 0.3 to the right of their spawner and have the same size, so the layer is
    // the only difference between them. With a half width of 0.25 each covers 0.05 to 0.55 from
    // the spawner's centre.
    wall(kWall, {0.3f, 0});
    wall(0, {10.3f, 0});
    ChannelSpawnerController* blocked = Spawner("TestSpawnProp", 100, {0, 0});
    ChannelSpawnerController* open = Spawner("TestSpawnProp", 100, {10, 0});
    Step();
    // One call asks both spawners under the same conditions.
    Call("test_spawn");
    EXPECT_EQ(blocked->GetSpawned(), nullptr);
    EXPECT_NE(open->GetSpawned(), nullptr);
    EXPECT_EQ(blocked->gameObject()->children().size(), 0u) << "no effect without a spawn";
}

// Spawning on awake needs no channel call and leaves the spawner without an effect child. The kill
// channel is the spawn channel's name with "_kill" added; it takes the enemy's health to zero at
// once, but the object goes later.
TEST_F(ChannelSpawnerTest, SpawnOnAwakeHasNoEffectAndTheKillChannelKillsTheLivingOnly) {
    ChannelSpawnerController* enemy = Spawner("TestSpawnEnemy", 100, {0, 0}, true);
    ChannelSpawnerController* prop = Spawner("TestSpawnProp", 100, {5, 0}, true);
    ASSERT_NE(enemy->GetSpawned(), nullptr);
    ASSERT_NE(prop->GetSpawned(), nullptr);
    EXPECT_TRUE(enemy->gameObject()->children().empty());
    Call("test_spawn_kill");
    EXPECT_EQ(enemy->GetSpawned()->GetComponent<EnemyBase>()->GetCurrentHealth(), 0);
    Seconds(0.6f);  // dies when its stun ends
    EXPECT_EQ(enemy->GetSpawned(), nullptr);
    EXPECT_NE(prop->GetSpawned(), nullptr) << "a prop is not a living thing";
}

// The same spawn is made inside and outside a run. The count must rise to one for the first and
// stay there for the second.
TEST_F(ChannelSpawnerTest, InARunTheSpawnTakesTheBossSpawnLoadout) {
    CountingTrain train;
    core::base::Seam<core::seams::TrainRules>::Connect(&train);
    ChannelSpawnerController* s = Spawner("TestSpawnEnemy", 100);
    Call("test_spawn");
    ASSERT_NE(s->GetSpawned(), nullptr);
    EXPECT_EQ(train.bossSpawnLoadouts, 1);
    train.inTrain = false;
    engine::GameObject::Destroy(s->GetSpawned());
    // The first enemy must be gone, or the spawner would refuse the second call whatever the run
    // flag says.
    Step();
    Call("test_spawn");
    EXPECT_EQ(train.bossSpawnLoadouts, 1) << "outside a run no loadout";
}

}  // namespace
}  // namespace combat::bosses::test
