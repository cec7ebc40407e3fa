// Doorways of every door type, the two-way passage, teleporters (also in the
// train mode while a change is under way) and secret entrances.
#include "core/maps/door_controller.h"
#include "core/maps/doorway_controller.h"
#include "core/maps/map_loader_controller.h"
#include "core/maps/player_spawner_controller.h"
#include "core/maps/player_teleporter_controller.h"
#include "core/maps/player_two_way_controller.h"
#include "core/maps/secret_entrance_controller.h"
#include "core/seams/player_character.h"
#include "engine/physics/collider.h"
#include "engine/physics/colliders.h"
#include "engine/physics/collision.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/render/sprite_renderer.h"
#include "expect_logged_errors.h"
#include "maps_fixture.h"
#include "player/progress/item_object.h"

namespace core::maps::test {

using engine::GameObject;

// An interaction point whose interaction the test triggers.
class TestInteraction : public engine::Component, public core::seams::InteractionPoint {
    SPROUT_COMPONENT(TestInteraction)
public:
    engine::Event<> interact;
    // The code under test registers its callback here through the interface. A later
    // interact.Invoke() runs it at once, so a test can check the loading state on the very next
    // line.
    void AddInteractListener(std::function<void()> fn, const engine::Object* owner) override {
        interact.Add(std::move(fn), owner);
    }
};
// The registration lets a template name this component by its type string, as the secret entrance
// test does with "TestInteraction".
SPROUT_REGISTER_COMPONENT(TestInteraction, engine::Component)

namespace {

// Doorways and pads come from the game's templates, while contacts are faked by calling the
// collision and trigger handlers directly. What a door or pad does in reply is read from the
// inherited game manager, loading controller, store, progress and train.
class DoorsTest : public MapsFixture {
protected:
    void SetUp() override {
        // The base set-up has to come first, because the runtime it provides is used on the next
        // line.
        MapsFixture::SetUp();
        room = rt->CreateScene("Room");
        // Instantiate and Create are given no scene, so what the tests make lands in the active
        // one. That makes Room the scene a teleporter leaves, and the one that is gone after a
        // change.
        rt->SetActiveScene(room);
        // Far from everything: the tests touch doors and teleporters themselves.
        player = engine::Instantiate(engine::Templates::Get("TestPlayer"), engine::Vec3{100, 100, 0});
        Step();
    }
    // A doorway from the game's template; `configure` runs before its first frame.
    DoorwayController* MakeDoorway(const std::string& index, DoorType type, bool opened,
                                   const std::function<void(DoorwayController&)>& configure = {}) {
        // The fields must be filled between Instantiate and Step, since the doorway works out its
        // state in its first frame. The index also forms the save key: "grove_barn" is remembered
        // as "door_grove_barn".
        GameObject* go = engine::Instantiate(engine::Templates::Get("Doorway"));
        auto* d = go->GetComponent<DoorwayController>();
        d->spawnerIndex = index;
        d->doorType = type;
        d->opened = opened;
        d->map = Map("demo_grove");
        if (configure) configure(*d);
        Step();
        return d;
    }
    // No physics step is involved, so the player's distance from the door does not matter. Only
    // the collider and the rigidbody are filled in; a handler that starts to read other collision
    // data would find defaults here.
    void Bump(DoorwayController* d) {
        engine::physics::Collision c;
        c.collider = player->GetComponent<engine::physics::CircleCollider2D>();
        c.rigidbody = player->GetComponent<engine::physics::Rigidbody2D>();
        d->doorController.Get()->OnCollisionEnter2D(c);
    }
    void Touch(PlayerTeleporterController* t) {
        t->OnTriggerEnter2D(*player->GetComponent<engine::physics::CircleCollider2D>());
    }
    // Unlike MakeDoorway this runs no frame, so a test can make several pads and then step once
    // before touching them.
    PlayerTeleporterController* MakeTeleporter(const char* map, const char* index) {
        GameObject* go = engine::Instantiate(engine::Templates::Get("TeleporterPad"));
        auto* t = go->GetComponent<PlayerTeleporterController>();
        t->SetInformation(Map(map), index, core::base::LoadingScreenType::Fade);
        return t;
    }
    static bool DoorShown(DoorwayController* d) { return d->doorController.Get()->gameObject()->activeSelf(); }

    // A completed change removes Room, so neither this pointer nor objects created in Room may be
    // used after StepUntilLoaded().
    engine::Scene* room = nullptr;
    GameObject* player = nullptr;
};

}  // namespace

// The key count is followed through the test: 0 keys open nothing, 2 keys become 1 at the first
// opening, and the count stays at 1 from then on. The two doorways know of each other only through
// the shared index and its save flag.
TEST_F(DoorsTest, AKeyDoorTakesOneKeyAndStaysOpenForGood) {
    DoorwayController* d = MakeDoorway("grove_barn", DoorType::Key, false);
    EXPECT_FALSE(d->opened);
    EXPECT_TRUE(DoorShown(d));
    EXPECT_EQ(d->doorController.Get()->spriteRenderer.Get()->sprite,
              d->doorController.Get()->GetDoor()->sprite);  // the key door's picture
    // The count is checked as well as the door, because a refused bump must leave it at 0 and not
    // take it below.
    Bump(d);  // no key
    EXPECT_FALSE(d->opened);
    EXPECT_EQ(progress->GetInventoryKeys(), 0);

    progress->AddInventoryKeys(2);
    Bump(d);
    EXPECT_TRUE(d->opened);
    EXPECT_FALSE(DoorShown(d));
    EXPECT_TRUE(d->arrowObject.Get()->activeSelf());
    EXPECT_EQ(progress->GetInventoryKeys(), 1);
    EXPECT_TRUE(store->GetData("door_grove_barn", false, false));
    EXPECT_EQ(Played("event:/UI/Submit"), 1u);
    EXPECT_EQ(Played("event:/UI/Fanfare"), 0u);  // a key door is no puzzle

    // Both ends of the passage start open from now on.
    DoorwayController* other = MakeDoorway("grove_barn", DoorType::Key, false);
    // This end was created with opened set to false, so the saved flag wins over the field.
    EXPECT_TRUE(other->opened);
    EXPECT_EQ(progress->GetInventoryKeys(), 1);
    Bump(other);  // an open passage takes no key
    EXPECT_EQ(progress->GetInventoryKeys(), 1);
}

TEST_F(DoorsTest, ABombDoorIsBlownOpenAndADoorWithoutItsTypeStartsOpen) {
    DoorwayController* bomb = MakeDoorway("meadow_grove", DoorType::Bomb, false);
    EXPECT_FALSE(bomb->opened);
    Bump(bomb);  // bumping does nothing to a bomb door, even with a key
    progress->AddInventoryKeys(1);
    Bump(bomb);
    EXPECT_FALSE(bomb->opened);
    // Blowing a door open leaves the same traces as a key does: the save flag is set and the open
    // sound plays once.
    bomb->doorController.Get()->BlowOpen(true);
    EXPECT_TRUE(bomb->opened);
    EXPECT_TRUE(store->GetData("door_meadow_grove", false, false));
    EXPECT_EQ(Played("event:/UI/Submit"), 1u);

    // The list is emptied before the first frame, so no entry can match the Bunker type. The
    // doorway then starts open although it was created with opened false, and writes no save flag.
    DoorwayController* bare = MakeDoorway("bare", DoorType::Bunker, false, [](DoorwayController& d) {
        d.doorController.Get()->doors.clear();
    });
    EXPECT_TRUE(bare->opened);
    EXPECT_FALSE(store->GetData("door_bare", false, false));  // opened, not remembered
}

// Each doorway here is created with opened true and still starts shut, because an unmet condition
// overrides that field. The sound counts add up over the whole test, so each expected number
// includes the earlier doors: 1 after the crate, still 1 after the silent opening, 2 after the
// flag goes.
TEST_F(DoorsTest, AClosedDoorFollowsItsConditions) {
    // Shut while the crate exists; opens with the open and solved sounds once it is gone.
    GameObject* crate = GameObject::Create("Crate");
    DoorwayController* d = MakeDoorway("arena", DoorType::Closed, true, [&](DoorwayController& door) {
        door.closedObjects.push_back(crate);
    });
    EXPECT_FALSE(d->opened);
    // Together with the frame inside MakeDoorway this makes seven frames, which is past the four
    // in which a door opens silently. With fewer steps the two sound checks below would fail.
    Step(6);
    GameObject::Destroy(crate);
    Step(2);
    EXPECT_TRUE(d->opened);
    EXPECT_EQ(Played("event:/UI/Submit"), 1u);
    EXPECT_EQ(Played("event:/UI/Fanfare"), 1u);
    // Opening by a condition is not saved, unlike opening by a key or a bomb.
    EXPECT_FALSE(store->GetData("door_arena", false, false));

    // A save flag: opens silently within the first frames, shuts with a sound when the flag goes.
    DoorwayController* f = MakeDoorway("flag", DoorType::Closed, true, [](DoorwayController& door) {
        door.closedIdentifier = "generator_on";
    });
    EXPECT_FALSE(f->opened);
    // The flag is set after only one frame, so the opening falls in the doorway's second frame,
    // inside the silent window.
    store->SetData("generator_on", true, false);
    Step();
    EXPECT_TRUE(f->opened);
    EXPECT_EQ(Played("event:/UI/Submit"), 1u);  // silent: within its first 4 frames
    store->SetData("generator_on", false, false);
    Step();
    EXPECT_FALSE(f->opened);
    EXPECT_EQ(Played("event:/UI/Submit"), 2u);

    // An item that can still be found keeps the door shut.
    const auto* gloves = engine::Assets::Get<player::progress::ItemObject>("key_gloves");
    ASSERT_NE(gloves, nullptr);
    DoorwayController* i = MakeDoorway("item", DoorType::Closed, true, [&](DoorwayController& door) {
        door.closedItemObject = gloves;
    });
    // The door stays shut for as long as the gloves are missing from the inventory, and adding
    // them opens it in the next frame.
    Step(5);
    EXPECT_FALSE(i->opened);
    progress->InventoryAddItem(gloves);
    Step();
    EXPECT_TRUE(i->opened);

    // A train room that is not clear; the care package comes when it opens.
    train.roomClear = false;
    train.carePackageDue = true;
    GameObject* loader = GameObject::Create("ConfigLoader");
    // The loader is an empty object: what counts here is that the reference is set, which makes
    // the door follow the train's room state. The care package is counted, so a door that handed
    // it out on every open frame would fail the check for 1.
    DoorwayController* t = MakeDoorway("car", DoorType::Closed, true, [&](DoorwayController& door) {
        door.closedTrainConfigLoader = loader;
    });
    EXPECT_FALSE(t->opened);
    train.roomClear = true;
    Step();
    EXPECT_TRUE(t->opened);
    EXPECT_EQ(train.carePackages, 1);
}

// The doorway is turned but its passage must not be, so the way out cannot be read from the
// spawner's rotation and is kept as a separate direction.
TEST_F(DoorsTest, ThePassageStaysUprightAndWalksThePlayerOut) {
    GameObject* go = engine::Instantiate(engine::Templates::Get("Doorway"));
    go->transform().SetLocalEulerAngles({0, 0, -90});  // a doorway in the east wall
    go->transform().SetLocalPosition({5, -3, 0});
    auto* d = go->GetComponent<DoorwayController>();
    d->spawnerIndex = "east";
    d->map = Map("demo_barn");
    // Rotation, position, index and map are all set before this frame, in which the passage is set
    // up from them.
    Step();
    auto* passage = go->GetComponent<PlayerTwoWayController>();
    PlayerSpawnerController* spawner = passage->playerSpawnerController.Get();
    PlayerTeleporterController* teleporter = passage->playerTeleporterController.Get();
    ASSERT_TRUE(spawner && teleporter);
    EXPECT_NEAR(spawner->transform().RotationZ(), 0, 1e-3f);
    EXPECT_EQ(spawner->spawnerIndex, "east");
    // The spawner sits 1.5 in front of the doorway: turned 90 degrees, that is west.
    EXPECT_NEAR(spawner->direction.x, -1, 1e-4f);
    // For an unturned doorway the offset is (0, -1.5). A turn by -90 degrees maps (x, y) to (y,
    // -x), which gives (-1.5, 0), and the unit direction of that is (-1, 0).
    EXPECT_NEAR(spawner->direction.y, 0, 1e-4f);
    EXPECT_EQ(teleporter->map, Map("demo_barn"));
    EXPECT_EQ(teleporter->spawnerIndex, "east");

    // An exit-only end has no spawner.
    GameObject* exitOnly = engine::Instantiate(engine::Templates::Get("PlayerTwoWay"));
    auto* way = exitOnly->GetComponent<PlayerTwoWayController>();
    // The flag has to be set before Setup, which acts on it. The spawner object still exists
    // afterwards and is only inactive, so the reference stays usable.
    way->spawnerDisabled = true;
    way->Setup("out", Map("demo_meadow"));
    EXPECT_FALSE(way->playerSpawnerController.Get()->gameObject()->activeSelf());
}

// A touch does two separate things: it writes the target map and spawner into the game manager,
// and it asks for a scene change. During a running change only the first takes effect, so the
// second pad redirects the change already under way.
TEST_F(DoorsTest, ATeleporterTouchedDuringAChangeSetsTheTargetButStartsNoSecondChange) {
    test_support::ExpectLoggedErrors expectErrors;  // the fixture holds no demo map files
    PlayerTeleporterController* toGrove = MakeTeleporter("demo_grove", "meadow_grove");
    PlayerTeleporterController* toBarn = MakeTeleporter("demo_barn", "grove_barn");
    Step();
    Touch(toGrove);
    EXPECT_TRUE(loading->GetLoading());
    // The target is written inside the trigger handler, before another frame runs.
    EXPECT_EQ(gm->GetCurrentMapObject(), Map("demo_grove"));
    Step(3);
    Touch(toBarn);  // the last one set wins
    EXPECT_EQ(gm->GetCurrentMapObject(), Map("demo_barn"));
    EXPECT_EQ(gm->GetCurrentSpawnerIndex(), "grove_barn");
    StepUntilLoaded();
    EXPECT_EQ(rt->FindScene("Room"), nullptr);  // the teleporter's own scene went
    engine::Scene* main = rt->FindScene("Main");
    ASSERT_NE(main, nullptr);
    // The map loader in Main takes its map from the game manager when that scene comes up, which
    // is why a target set three frames into the change still counts.
    EXPECT_EQ(main->roots()[0]->GetComponent<MapLoaderController>()->currentMapObject, Map("demo_barn"));
}

// In a train run the pad's own map and index are ignored: the train names the next car and the
// player arrives at "train_last". Asking the train moves it on by one car, so the ask itself must
// not happen while a change is running.
TEST_F(DoorsTest, InTheTrainASecondTouchDuringTheChangeDoesNotSkipACar) {
    test_support::ExpectLoggedErrors expectErrors;  // the fixture holds no demo map files
    const core::hub::MapObject* carA = Map("demo_grove");
    const core::hub::MapObject* carB = Map("demo_barn");
    train.running = true;
    // Two cars are needed to make a skip visible: a second call would move the target from carA to
    // carB.
    train.cars = {carA, carB};
    PlayerTeleporterController* first = MakeTeleporter("demo_meadow", "ignored");
    PlayerTeleporterController* second = MakeTeleporter("demo_meadow", "ignored");
    Step();
    Touch(first);
    EXPECT_EQ(gm->GetCurrentMapObject(), carA);
    EXPECT_EQ(gm->GetCurrentSpawnerIndex(), "train_last");
    Step(2);
    // Both ways in are tried, the direct call and the trigger, and together they must leave the
    // count of next-level calls at 1.
    EXPECT_FALSE(second->Teleport());
    Touch(second);
    EXPECT_EQ(train.nextLevelCalls, 1);
    EXPECT_EQ(gm->GetCurrentMapObject(), carA);
    StepUntilLoaded();
    EXPECT_EQ(rt->FindScene("Main")->roots()[0]->GetComponent<MapLoaderController>()->currentMapObject, carA);
}

// The refused cases come first because an accepted touch starts a change, after which the loading
// flag could no longer tell them apart. The last touch uses the same pad and succeeds, which shows
// that the earlier refusals were due to the visitor.
TEST_F(DoorsTest, OnlyALivingPlayerUsesATeleporter) {
    PlayerTeleporterController* t = MakeTeleporter("demo_grove", "meadow_grove");
    GameObject* rock = GameObject::Create("Rock");
    auto* body = rock->AddComponent<engine::physics::Rigidbody2D>();
    (void)body;
    auto* col = rock->AddComponent<engine::physics::CircleCollider2D>();
    Step();
    t->OnTriggerEnter2D(*col);
    EXPECT_FALSE(loading->GetLoading());
    // A thrown tool carries its thrower's tag; it is not the player.
    GameObject* tool = GameObject::Create("Tool");
    tool->SetTag("Player");
    tool->AddComponent<engine::physics::Rigidbody2D>();
    auto* toolCol = tool->AddComponent<engine::physics::CircleCollider2D>();
    Step();
    t->OnTriggerEnter2D(*toolCol);
    EXPECT_FALSE(loading->GetLoading());
    // No frame runs between this change and the touch, so the pad has to look at the player's
    // state at the moment of contact.
    player->GetComponent<TestPlayer>()->dead = true;
    Touch(t);
    EXPECT_FALSE(loading->GetLoading());
    player->GetComponent<TestPlayer>()->dead = false;
    Touch(t);
    EXPECT_TRUE(loading->GetLoading());
}

// The refusal must come before anything is written. If the index "nowhere" were stored first, the
// player would stay in demo_meadow but with a spawner index that does not belong to it.
TEST_F(DoorsTest, APassageWithNoMapBehindItKeepsThePlayerInThisMap) {
    gm->SetCurrentMapObject(Map("demo_meadow"));
    gm->SetCurrentSpawnerIndex("start");
    struct Case {
        const char* what;
        bool trainRun;  // a run whose train names no next car
    };
    // The two cases reach the missing map by different routes: the plain pad holds a null map,
    // while the running train has an empty list of cars to choose from.
    for (const Case& c : {Case{"plain teleporter", false}, Case{"train run", true}}) {
        SCOPED_TRACE(c.what);
        train.running = c.trainRun;
        train.cars.clear();
        GameObject* go = engine::Instantiate(engine::Templates::Get("TeleporterPad"));
        auto* t = go->GetComponent<PlayerTeleporterController>();
        t->SetInformation(nullptr, "nowhere", core::base::LoadingScreenType::Fade);
        Step();
        Touch(t);
        EXPECT_FALSE(loading->GetLoading());
        EXPECT_EQ(gm->GetCurrentMapObject(), Map("demo_meadow"));
        EXPECT_EQ(gm->GetCurrentSpawnerIndex(), "start");
        EXPECT_TRUE(logs.Contains("refused: no map is set"));
    }
}

TEST_F(DoorsTest, ASecretEntranceOpensOnceItsFlagIsSet) {
    // The point carries nothing but the test component, so its interaction happens only when the
    // test invokes it.
    engine::Templates::Add("TestInteractionPoint", {{"name", "Point"}, {"components", {{{"type", "TestInteraction"}}}}});
    GameObject* go = engine::Instantiate(engine::Templates::Get("SecretEntrance"));
    auto* secret = go->GetComponent<SecretEntranceController>();
    secret->indentifierToUnlock = "boss_liz_killed";
    secret->interactionPrefab = engine::Templates::Get("TestInteractionPoint");
    secret->map = Map("demo_meadow");
    secret->spawnerIndex = "cellar_meadow";
    Step(3);
    EXPECT_EQ(secret->interactionController.Get(), nullptr);
    // The flag is set after three frames without it, so the entrance has to keep checking and
    // cannot read it just once at the start.
    store->SetData("boss_liz_killed", true, false);
    Step();
    GameObject* point = secret->interactionController.Get();
    ASSERT_NE(point, nullptr);
    // 0.5 has an exact float representation, so plain equality holds here.
    EXPECT_EQ(point->transform().LocalPosition().y, 0.5f);
    Step(2);
    EXPECT_EQ(secret->interactionController.Get(), point);  // made once
    point->GetComponent<TestInteraction>()->interact.Invoke();
    EXPECT_TRUE(loading->GetLoading());
    EXPECT_EQ(gm->GetCurrentMapObject(), Map("demo_meadow"));
    EXPECT_EQ(gm->GetCurrentSpawnerIndex(), "cellar_meadow");
}

}  // namespace core::maps::test
