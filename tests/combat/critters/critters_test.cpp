// The creatures: fleeing humans, birds, bacon, the spawn gate and zombie moans.
#include <cmath>
#include <vector>

#include "combat/critters/bird_controller.h"
#include "combat/critters/human_controller.h"
#include "combat/critters/irs_controller.h"
#include "combat/critters/zombie_audio_controller.h"
#include "core/hub/map_object.h"
#include "core/maps/doorway_controller.h"
#include "core/seams/core_camera.h"
#include "critter_fixture.h"
#include "engine/render/camera.h"
#include "engine/time/random.h"

namespace combat::critters::test {
using combat::life::test::TestPlayer;
namespace {

// Stands in for the game camera. It ignores shakes and records the secondary focus in a reference,
// so a focus that has been destroyed reads as null.
struct FocusCamera : core::seams::GameCamera {
    engine::Ref<engine::GameObject> focus;
    void Shake(float) override {}
    void RotShake(float) override {}
    void SetSecondaryFocus(engine::GameObject* f) override { focus = f; }
    engine::GameObject* GetSecondaryFocus() const override { return focus.Get(); }
};

// Gives the humans a current map and a recording camera. The map's asset name is part of the key
// under which their flight is saved, here humans_test_village_fled, and hostileIdentifier names
// the key that marks the map peaceful.
class HumanFixture : public CritterFixture {
protected:
    void SetUp() override {
        CritterFixture::SetUp();
        map.AssetName = "test_village";
        map.hostileIdentifier = "test_village_peaceful";
        game->SetCurrentMapObject(&map);
        core::base::Seam<core::seams::GameCamera>::Connect(&focusCamera);
    }
    void TearDown() override {
        // Disconnected before the base teardown, so nothing torn down there can still reach this
        // fixture's camera through the seam.
        core::base::Seam<core::seams::GameCamera>::Connect(nullptr);
        CritterFixture::TearDown();
    }
    HumanController* Human(engine::Vec2 at, core::maps::DoorwayController* door, const char* kind = "Human") {
        engine::GameObject* go = Make(kind, at);
        auto* h = go ? go->GetComponent<HumanController>() : nullptr;
        // The door is set between creation and the first Step, so a human has it from its first
        // frame.
        if (h) h->doorToFleeTo = door;
        return h;
    }
    core::maps::DoorwayController* Door(engine::Vec2 at) {
        engine::GameObject* go = Make("Doorway", at);
        return go ? go->GetComponent<core::maps::DoorwayController>() : nullptr;
    }
    // The default is false, so a key that was never written counts as not saved.
    bool Saved(const char* key) { return store->GetData(key, false, false); }

    core::hub::MapObject map;
    FocusCamera focusCamera;
};

TEST_F(HumanFixture, HumansFleeTogetherOnceAndTheMapRemembersIt) {
    TestPlayer* p = Player({-8, 0});
    core::maps::DoorwayController* door = Door({8, 0});
    ASSERT_NE(door, nullptr);
    HumanController* a = Human({0, 0}, door);
    HumanController* b = Human({0, 3}, door);  // never sees the player itself
    ASSERT_TRUE(a && b);
    Step(5);
    EXPECT_TRUE(a->ready && b->ready);
    EXPECT_FALSE(a->running || b->running) << "the player is out of sight";
    EXPECT_EQ(focusCamera.GetSecondaryFocus(), door->gameObject()) << "the camera leans to the way out";

    // The player is now 2 units from a but about 3.6 from b. Only a sees it, so b can start
    // running only through the shared signal.
    p->transform().SetPosition({-2, 0, 0});
    Step(2);
    EXPECT_TRUE(a->running);
    EXPECT_TRUE(b->running) << "the spook channel makes everyone flee";
    EXPECT_TRUE(Saved("humans_test_village_fled"));

    Seconds(4);
    EXPECT_EQ(Count("Human"), 0) << "both reached the doorway and faded away";
    EXPECT_EQ(focusCamera.GetSecondaryFocus(), nullptr);

    // The next visit: nobody there.
    HumanController* again = Human({0, 0}, door);
    ASSERT_NE(again, nullptr);
    // The flight saved by the first two makes the new human remove itself as it starts, although
    // the player is not asked about.
    Step(2);
    EXPECT_EQ(Count("Human"), 0);
}

TEST_F(HumanFixture, WhetherAHumanIsThereAtAll) {
    // A human stays unless its flee key is set, and a non-empty override replaces the map's key
    // altogether. In the fourth row the map's key is set but the override's is not, so the human
    // stays. A peaceful-only human also needs the map's peaceful key.
    struct Case {
        const char* what;
        const char* override_;
        const char* savedKey;  // set before the human starts
        bool onlyPeaceful;
        bool stays;
    } cases[] = {
        {"nothing remembered", "", nullptr, false, true},
        {"the map's humans fled", "", "humans_test_village_fled", false, false},
        {"an override that is set", "quest_x_done", "quest_x_done", false, false},
        {"an override ignores the map's key", "quest_x_done", "humans_test_village_fled", false, true},
        {"peaceful-only on a hostile map", "", nullptr, true, false},
        {"peaceful-only on a peaceful map", "", "test_village_peaceful", true, true},
    };
    // Far out of sight, so a human that is missing left because of its keys and not because it was
    // scared off.
    Player({-20, 0});
    for (const Case& c : cases) {
        // Every key is reset first, so no row inherits from the one before. The row's own key must
        // then be set before the human's first Step, when it decides whether to stay.
        for (const char* key : {"humans_test_village_fled", "quest_x_done", "test_village_peaceful"})
            store->SetData(key, false, false);
        if (c.savedKey) store->SetData(c.savedKey, true, false);
        engine::GameObject* go = Make("Human", {0, 0});
        auto* h = go->GetComponent<HumanController>();
        h->fleeIdentifierOverride = c.override_;
        h->onlyAppearsInNonHostileZones = c.onlyPeaceful;
        Step(2);
        EXPECT_EQ(Count("Human"), c.stays ? 1 : 0) << c.what;
        // Only a human that stayed is destroyed here, as the others have already removed
        // themselves. The Step after it lets the removal finish, so the next row counts from zero.
        if (c.stays) engine::GameObject::Destroy(go);
        Step();
    }
}

TEST_F(HumanFixture, AnOverriddenFleeLeavesTheSaveAlone) {
    TestPlayer* p = Player({-8, 0});
    HumanController* h = Human({0, 0}, Door({8, 0}));
    h->fleeIdentifierOverride = "quest_x_done";
    // The override's key is unset, so the human is still there when the player comes within 1
    // unit.
    Step(2);
    p->transform().SetPosition({-1, 0, 0});
    Step(2);
    EXPECT_TRUE(h->running);
    EXPECT_EQ(h->GetFleeIdentifier(), "quest_x_done");
    EXPECT_FALSE(Saved("quest_x_done")) << "something else sets an overriding flag";
    EXPECT_FALSE(Saved("humans_test_village_fled"));
}

// The bird judged against the logical view, whatever the window's shape.
class BirdFixture : public CritterFixture, public ::testing::WithParamInterface<engine::Vec2> {
protected:
    void SetUp() override {
        CritterFixture::SetUp();
        auto* go = engine::GameObject::Create("Camera");
        go->AddComponent<engine::render::Camera>()->orthographicSize = 5;
    }
    void TearDown() override {
        // The target size is shared by all cameras, so it is put back for the tests that follow.
        engine::render::Camera::SetTargetSize(640, 360);
        CritterFixture::TearDown();
    }
};

TEST_P(BirdFixture, FliesOffAwayFromThePlayerAndGoesOnceOutOfView) {
    engine::render::Camera::SetTargetSize(static_cast<int>(GetParam().x), static_cast<int>(GetParam().y));
    // The bird flies up and away at 45 degrees, so each component is 1 / sqrt(2). A player on the
    // left at -1.5 sends it up and right, one on the right sends it up and left.
    struct Case {
        float playerX;
        engine::Vec2 direction;
    } cases[] = {{-1.5f, {0.70710677f, 0.70710677f}}, {1.5f, {-0.70710677f, 0.70710677f}}};
    for (const Case& c : cases) {
        engine::Random::Shared().InitState(3);
        // The player starts ten units further left, at -11.5 or -8.5, so the bird is first seen at
        // rest and only the move below startles it.
        TestPlayer* p = Player({c.playerX - 10, 0});
        engine::GameObject* go = Make("Bird", {0, 0});
        auto* bird = go->GetComponent<BirdController>();
        Step(5);
        EXPECT_FALSE(bird->flying);
        p->transform().SetPosition({c.playerX, 0, 0});
        Step(2);
        ASSERT_TRUE(bird->flying);
        EXPECT_EQ(bird->physicalCollider.Get(), nullptr) << "flies over everything";
        EXPECT_NEAR(bird->direction.x, c.direction.x, 1e-5f);
        EXPECT_NEAR(bird->direction.y, c.direction.y, 1e-5f);
        EXPECT_EQ(bird->spriteRenderer->flipX, c.direction.x <= 0);
        engine::Ref<engine::GameObject> ref = go;
        int frames = 0;
        float lastY = 0;
        while (ref.Get() && frames < 500) {
            // Read before each Step because the bird may vanish during it, which leaves the last
            // height at which it still existed.
            lastY = ref->transform().Position().y;
            Step();
            ++frames;
        }
        EXPECT_FALSE(ref.Get()) << "removed once out of view";
        // The logical view's top edge is y = 5; the bird's picture sits on its feet.
        EXPECT_GT(lastY, 5.0f);
        EXPECT_LT(lastY, 5.5f);
        engine::GameObject::Destroy(p->gameObject());
        Step();
    }
}

// The same height limits hold for every shape. At 640 by 360 the half-width is 5 * 640 / 360,
// about 8.9, so the diagonal flight leaves by the top. Judged by the 300 by 900 window it would be
// about 1.7, and the bird would go far too low.
INSTANTIATE_TEST_SUITE_P(WindowSizes, BirdFixture,
                         ::testing::Values(engine::Vec2{640, 360}, engine::Vec2{1920, 400}, engine::Vec2{300, 900}));

TEST_F(CritterFixture, BaconScattersFromItsSpawnerAndPoofsOnContact) {
    engine::Random::Shared().InitState(7);
    Make("BaconSpawner", {0, 0});
    Step();
    EXPECT_EQ(Count("BaconSpawner"), 0) << "the spawner goes";
    EXPECT_EQ(Count("Bacon"), 5);
    Seconds(0.5f);
    EXPECT_EQ(Count("Bacon"), 5) << "strips do not burst on each other";
    EXPECT_EQ(Count("Poof"), 0);

    // A ring of walls: every strip ends in a poof.
    for (engine::Vec2 at : {engine::Vec2{4, 0}, engine::Vec2{-4, 0}, engine::Vec2{0, 4}, engine::Vec2{0, -4}}) {
        auto* wall = engine::GameObject::Create("Wall");
        wall->transform().SetPosition({at.x, at.y, 0});
        // Each wall is 9 long and centred 4 units out, so it spans -4.5 to 4.5 and overlaps its
        // neighbours at the corners. No strip can slip through a gap.
        wall->AddComponent<engine::physics::BoxCollider2D>()->SetSize(at.x != 0 ? engine::Vec2{1, 9} : engine::Vec2{9, 1});
    }
    int poofs = 0;  // each poof clears itself away soon after
    // Poofs come and go, so a count at the end would miss some. Each one seen is remembered by
    // reference, and a poof that has been cleared away reads null and cannot match a new one.
    engine::Ref<engine::GameObject> seen[8];
    for (int frame = 0; frame < 200; ++frame) {
        Step();
        for (engine::GameObject* g : main->roots()) {
            if (g->name() != "Poof") continue;
            bool known = false;
            for (const auto& r : seen) known = known || r.Get() == g;
            // There is room for eight, more than the five expected, so surplus poofs show up as a
            // wrong count without running past the array.
            if (!known && poofs < 8) seen[poofs++] = g;
        }
    }
    EXPECT_EQ(Count("Bacon"), 0);
    EXPECT_EQ(poofs, 5) << "one poof a strip";
}

TEST_F(CritterFixture, SpawnGateReadsItsTwoKeys) {
    // An object stays when its identifier is empty or unset and its spawn key is empty or set.
    // With both keys set, as in the last row, the identifier wins and the object goes.
    struct Case {
        const char* identifier;
        const char* toSpawn;
        bool identifierSet, toSpawnSet;
        bool stays;
    } cases[] = {
        {"", "", false, false, true},
        {"gone_key", "", false, false, true},
        {"gone_key", "", true, false, false},
        {"", "spawn_key", false, false, false},
        {"", "spawn_key", false, true, true},
        {"gone_key", "spawn_key", false, true, true},
        {"gone_key", "spawn_key", true, true, false},
    };
    for (const Case& c : cases) {
        store->SetData("gone_key", c.identifierSet, false);
        store->SetData("spawn_key", c.toSpawnSet, false);
        auto* go = engine::GameObject::Create("Gated");
        auto* gate = go->AddComponent<IRSController>();
        // Both keys are assigned before the first Step, so the gate's first check already sees
        // them.
        gate->identifier = c.identifier;
        gate->identifierToSpawn = c.toSpawn;
        Step();
        EXPECT_EQ(Count("Gated"), c.stays ? 1 : 0) << c.identifier << " / " << c.toSpawn << " " << c.identifierSet << c.toSpawnSet;
        // A gate that stayed goes as soon as its key is set.
        if (c.stays && *c.identifier) {
            store->SetData("gone_key", true, false);
            Step();
            EXPECT_EQ(Count("Gated"), 0);
        }
        engine::GameObject::Destroy(go);
        Step();
    }
}

TEST_F(CritterFixture, ZombieMoansFirstWithinMaxThenEveryMinToMax) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        engine::Random::Shared().InitState(seed);
        auto* go = engine::GameObject::Create("Zombie");
        auto* zombie = go->AddComponent<ZombieAudioController>();
        zombie->minTime = 2;
        zombie->maxTime = 3;
        std::vector<float> at;
        const float dt = engine::Time::kFixedDeltaTime;
        // The loop covers 20 seconds at fifty frames a second. With at most 3 seconds between
        // moans, that leaves room for at least six.
        for (int frame = 1; frame <= 20 * 50; ++frame) {
            const int before = zombie->GetMoans();
            Step();
            // Moans are noticed only at the end of a frame, so each recorded time can be late by
            // up to one. The limits below are widened by a frame or two for that reason.
            if (zombie->GetMoans() != before) at.push_back(frame * dt);
        }
        ASSERT_GE(at.size(), 6u) << seed;
        // The first moan has only an upper limit, since it may come sooner than minTime; the lower
        // limit of 2 seconds applies to the gaps after it.
        EXPECT_LE(at[0], 3 + 2 * dt) << seed;
        for (size_t i = 1; i < at.size(); ++i) {
            EXPECT_GE(at[i] - at[i - 1], 2 - dt) << seed;
            EXPECT_LE(at[i] - at[i - 1], 3 + dt) << seed;
        }
        engine::GameObject::Destroy(go);
        Step();
    }
}

}  // namespace
}  // namespace combat::critters::test
