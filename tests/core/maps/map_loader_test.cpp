// The map loader at every start of "Main": the map's content, music and
// ambience, dressing, station flag, respawn point and the rate-limited
// automatic save; the player spawner whose index matches.
#include "core/maps/destroy_object_controller.h"
#include "core/maps/game_ender_controller.h"
#include "core/maps/hostile_zone_object_controller.h"
#include "core/maps/map_loader_controller.h"
#include "core/maps/player_spawner_controller.h"
#include "core/maps/plot_controller.h"
#include "core/maps/post_event_object_controller.h"
#include "core/maps/sunset_controller.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "expect_logged_errors.h"
#include "maps_fixture.h"

namespace core::maps::test {

namespace {

// A map with three spawners ("a", "b" facing left, "c" knocked out) and nothing else.
const char* kSpawnerMap = R"({
  "type": "map", "orientation": "orthogonal", "width": 10, "height": 6, "tilewidth": 16, "tileheight": 16,
  "infinite": false, "layers": [{"type": "objectgroup", "name": "Objects", "objects": [
    {"id": 1, "name": "A", "type": "PlayerSpawner", "x": 24, "y": 24, "point": true,
     "properties": [{"name": "PlayerSpawnerController.spawnerIndex", "type": "string", "value": "a"}]},
    {"id": 2, "name": "B", "type": "PlayerSpawner", "x": 88, "y": 40, "point": true,
     "properties": [{"name": "PlayerSpawnerController.spawnerIndex", "type": "string", "value": "b"},
                    {"name": "PlayerSpawnerController.direction", "type": "string", "value": "[-1, 0]"},
                    {"name": "PlayerSpawnerController.offset", "type": "string", "value": "[0.5, 0]"}]},
    {"id": 3, "name": "C", "type": "PlayerSpawner", "x": 120, "y": 72, "point": true,
     "properties": [{"name": "PlayerSpawnerController.spawnerIndex", "type": "string", "value": "c"},
                    {"name": "PlayerSpawnerController.knockOut", "type": "bool", "value": true}]},
    {"id": 4, "name": "Gone", "type": "NoSuchTemplate", "x": 8, "y": 8, "point": true}]}]})";

// Both map assets use the same content file and differ only in their fields, so a difference
// between two loads comes from the asset or the chosen spawner. StartMain swaps the whole "Main"
// scene, so the tests look up the loader and the players again after each load instead of keeping
// pointers across it.
class MapLoaderTest : public MapsFixture {
protected:
    void SetUp() override {
        MapsFixture::SetUp();
        WriteMap("spawners", kSpawnerMap);
        // This asset has no PlayOnStart or StationSpawn field, so the tests that use it also check
        // the values a map gets when those are left out: its music starts with the map and the
        // saved station flag is false.
        spawners = Add("test_spawners", {{"MapPrefab", "spawners"}, {"MusicAudio", "event:/Music/Test"},
                                         {"AmbienceAudio", "event:/Ambience/Test"}, {"RespawnSpawnerIndex", "a"}});
        // The music event is the same as in the asset above. When the music stops on this map, the
        // cause can therefore only be PlayOnStart, not a missing or different event. There is no
        // AmbienceAudio at all.
        quiet = Add("test_quiet", {{"MapPrefab", "spawners"}, {"MusicAudio", "event:/Music/Test"}, {"PlayOnStart", false},
                                   {"Darkness", true}, {"StationSpawn", true}});
    }
    // The fields are taken by value because "type" and "Index" are written into them. The "type"
    // entry must stay "MapObject": the static_cast below does not check what kind of asset came
    // back.
    const core::hub::MapObject* Add(const std::string& index, engine::json fields) {
        fields["type"] = "MapObject";
        fields["Index"] = index;
        return static_cast<const core::hub::MapObject*>(engine::Assets::Add("Database/Maps/" + index, fields));
    }
    // Searches only the root objects of "Main", where the fixture's scene puts the loader. It
    // gives null when the scene is not loaded or no root carries the component, so tests assert on
    // it before using it.
    MapLoaderController* Loader() const {
        engine::Scene* main = rt->FindScene("Main");
        if (!main) return nullptr;
        for (engine::GameObject* r : main->roots())
            if (auto* l = r->GetComponent<MapLoaderController>()) return l;
        return nullptr;
    }
    // Searches below the loader's own object, so a player counts only when it was created inside
    // the map content that hangs there. Without a loader the list is empty, which is why the tests
    // check Loader() separately before trusting an empty list.
    std::vector<TestPlayer*> Players() const {
        std::vector<TestPlayer*> out;
        if (MapLoaderController* l = Loader()) out = l->gameObject()->GetComponentsInChildren<TestPlayer>();
        return out;
    }
    const core::hub::MapObject* spawners = nullptr;
    const core::hub::MapObject* quiet = nullptr;
};

}  // namespace

TEST_F(MapLoaderTest, TheSpawnerWhoseIndexMatchesCreatesThePlayer) {
    test_support::ExpectLoggedErrors expectErrors;
    struct Case {
        const char* index;
        const char* spawner;  // the object the player appears under; null: no player
        bool walks, knockedOut;
    } cases[] = {{"a", "A", false, false}, {"b", "B", true, false}, {"c", "C", false, true},
                 {"missing", nullptr, false, false}, {"", nullptr, false, false}};
    // Each pass replaces "Main", including the player of the pass before. Finding exactly one
    // player in case "b" therefore also shows that the player made under spawner "A" went away
    // with its scene.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        StartMain(spawners, c.index);
        ASSERT_NE(Loader(), nullptr);
        ASSERT_NE(Loader()->GetMapRoot(), nullptr);
        std::vector<TestPlayer*> players = Players();
        if (!c.spawner) {
            EXPECT_TRUE(players.empty());
            continue;
        }
        ASSERT_EQ(players.size(), 1u);
        TestPlayer* p = players[0];
        // The spawner object takes the name given in the map file, and the player is made as its
        // child. The parent's name thus tells which of the three spawners acted.
        EXPECT_EQ(p->gameObject()->parent()->name(), c.spawner);
        EXPECT_TRUE(progress->GetConnectedToPlayer());
        EXPECT_EQ(p->knockedOut, c.knockedOut);
        if (c.walks) {
            // The local position is relative to the spawner, so the spawner's offset property
            // "[0.5, 0]" shows up directly as x = 0.5, whatever the map position of "B" is.
            EXPECT_EQ(p->gameObject()->transform().LocalPosition().x, 0.5f);
            // EntryWalk adds one entry per call, so the size is the number of calls. An exact 8
            // shows that the walk ran its full length and then stopped, although the load went on
            // for more frames. The entries hold the spawner's direction "[-1, 0]".
            ASSERT_EQ(p->walks.size(), 8u);  // the change took more than 8 frames after the player appeared
            EXPECT_EQ(p->walks.front().x, -1);
        } else {
            EXPECT_TRUE(p->walks.empty());
        }
    }
    // The unknown template in the map is reported and skipped.
    EXPECT_TRUE(logs.Contains("NoSuchTemplate"));
}

// The three loads build on each other: the second must find the first one's music still running,
// and the third must find music and ambience to stop. Changing their order changes what the checks
// prove.
TEST_F(MapLoaderTest, MusicAmbienceDressingRespawnAndStationFlagFollowTheMap) {
    test_support::ExpectLoggedErrors expectErrors;  // the spawners map holds an object of no template
    StartMain(spawners, "a");
    EXPECT_EQ(fmod->lastMusicEvent, "event:/Music/Test");
    EXPECT_EQ(fmod->lastAmbienceEvent, "event:/Ambience/Test");
    EXPECT_EQ(gm->respawnMapObject, nullptr);  // the map names no respawn map
    EXPECT_EQ(gm->respawnSpawnerIndex, "a");
    // The second argument is the opposite of the value expected, here and at the check after the
    // station map. A store that merely handed that argument back would fail both checks.
    EXPECT_FALSE(store->GetData("station_spawn", true, false));
    // Taken after the first load as the baseline. The second map start names the same event, so an
    // unchanged count means the music was left running and not started again from its beginning.
    const size_t musicStarts = Played("event:/Music/Test");

    // The same music again runs on; the ambience goes when the map has none.
    StartMain(spawners, "b");
    EXPECT_EQ(Played("event:/Music/Test"), musicStarts);

    // A map whose music waits for an event stops the music; a station map says so in the save.
    StartMain(quiet, "a");
    EXPECT_EQ(fmod->lastMusicEvent, "");
    EXPECT_EQ(fmod->lastAmbienceEvent, "");
    EXPECT_TRUE(store->GetData("station_spawn", false, false));
    // PlayMusic plays the current map's event even though PlayOnStart is false. That flag holds
    // back only the start at map load, not a later request.
    Loader()->PlayMusic();  // the boss card starts it
    EXPECT_EQ(fmod->lastMusicEvent, "event:/Music/Test");
    EXPECT_EQ(Loader()->currentMapObject, quiet);
}

TEST_F(MapLoaderTest, TheAutomaticSaveAtMapStartWaitsThirtySecondsOfRealTime) {
    test_support::ExpectLoggedErrors expectErrors;  // the spawners map holds an object of no template
    // Counts from here and not from zero, since writes made during the fixture's set-up must not
    // matter. The first map start adds one write, the second adds none, and the third, after the
    // wait, adds one more.
    const int before = writes;
    StartMain(spawners, "a");
    EXPECT_EQ(writes, before + 1);
    EXPECT_TRUE(store->GetData("saved", false, false));
    StartMain(spawners, "b");  // a few seconds later
    EXPECT_EQ(writes, before + 1);
    // Paused game time does not matter: the hold runs on real time.
    rt->SetTimeScale(0);
    // 100 frames of 0.31 s make 31 s, just past the thirty-second hold. Each frame stays below the
    // cut of a third of a second, so no time is lost; ten frames of 3.1 s would count for only
    // about 3.3 s.
    rt->Frames(100, 0.31);  // frames are cut to a third of a second at most
    rt->SetTimeScale(1);
    StartMain(spawners, "a");
    EXPECT_EQ(writes, before + 2);
}

TEST_F(MapLoaderTest, AMapWithoutContentLoadsAnEmptySceneAndSaysWhy) {
    test_support::ExpectLoggedErrors expectErrors;
    // The maps folder is a fresh temporary one and nothing writes "no_such_map" into it, so the
    // asset itself is valid while its content cannot be found.
    const core::hub::MapObject* broken = Add("test_broken", {{"MapPrefab", "no_such_map"}});
    StartMain(broken, "a");
    ASSERT_NE(Loader(), nullptr);
    EXPECT_EQ(Loader()->GetMapRoot(), nullptr);
    EXPECT_TRUE(Players().empty());
    EXPECT_TRUE(logs.Contains("map \"test_broken\": its MapPrefab \"no_such_map\" did not load"));
    // A failed map must still let the scene change finish. If it did not, StepUntilLoaded would
    // run to its frame limit and this flag would still be set.
    EXPECT_FALSE(loading->GetLoading());
}

// Both spawners match the requested index "x", so both are candidates in the same load. A count of
// one means that only one of them made a player; two would leave a second character in the map.
TEST_F(MapLoaderTest, TwoSpawnersOfTheSameIndexMakeOnePlayer) {
    WriteMap("twins", R"({"type": "map", "orientation": "orthogonal", "width": 4, "height": 4, "tilewidth": 16,
      "tileheight": 16, "infinite": false, "layers": [{"type": "objectgroup", "name": "Objects", "objects": [
      {"id": 1, "type": "PlayerSpawner", "x": 8, "y": 8, "point": true,
       "properties": [{"name": "PlayerSpawnerController.spawnerIndex", "type": "string", "value": "x"}]},
      {"id": 2, "type": "PlayerSpawner", "x": 40, "y": 8, "point": true,
       "properties": [{"name": "PlayerSpawnerController.spawnerIndex", "type": "string", "value": "x"}]}]}]})");
    StartMain(Add("test_twins", {{"MapPrefab", "twins"}}), "x");
    EXPECT_EQ(Players().size(), 1u);
}

}  // namespace core::maps::test

namespace core::maps::test {

// Runs without the loader: the objects are put straight into an empty scene. The save flags and
// the current map are set first, because the controllers decide from them during the frames
// stepped below. The peaceful map is so because the flag it names as hostileIdentifier is set.
TEST_F(MapLoaderTest, ContentSwitchesReadTheSaveAndTheCurrentMap) {
    const core::hub::MapObject* peaceful = Add("test_peaceful", {{"hostileIdentifier", "boss_pig_killed"}, {"Sunset", true}});
    store->SetData("boss_pig_killed", true, false);
    store->SetData("completed", true, false);
    gm->SetCurrentMapObject(peaceful);
    engine::Scene* room = rt->CreateScene("Room");
    rt->SetActiveScene(room);
    struct Case {
        const char* name;
        std::function<void(engine::GameObject*)> add;
        // Two separate outcomes: an object can be destroyed, or kept but switched off. "rubble" is
        // destroyed once its flag is set, while "later" stays in the scene inactive as long as its
        // flag is unset.
        bool exists, active;
    } cases[] = {
        {"hostile only", [](engine::GameObject* g) { g->AddComponent<HostileZoneObjectController>(); }, false, false},
        {"peaceful only",
         [](engine::GameObject* g) { g->AddComponent<HostileZoneObjectController>()->appearsInHostileZone = false; },
         true, true},
        {"rubble", [](engine::GameObject* g) { g->AddComponent<DestroyObjectController>()->identifier = "completed"; },
         false, false},
        {"kept", [](engine::GameObject* g) { g->AddComponent<DestroyObjectController>()->identifier = "unset"; }, true,
         true},
        {"banner", [](engine::GameObject* g) { g->AddComponent<PostEventObjectController>()->identifier = "completed"; },
         true, true},
        {"later", [](engine::GameObject* g) { g->AddComponent<PostEventObjectController>()->identifier = "unset"; }, true,
         false},
        {"shadows", [](engine::GameObject* g) { g->AddComponent<SunsetController>(); }, true, true},
    };
    // Some of these objects are destroyed while the test steps. A Ref then gives null, which the
    // loop below reads as "gone"; a plain pointer would dangle.
    std::vector<engine::Ref<engine::GameObject>> objects;
    for (const Case& c : cases) {
        auto* go = engine::GameObject::Create(c.name);
        c.add(go);
        objects.emplace_back(go);
    }
    Step(2);
    for (size_t i = 0; i < objects.size(); ++i) {
        SCOPED_TRACE(cases[i].name);
        engine::GameObject* go = objects[i].Get();
        EXPECT_EQ(go != nullptr, cases[i].exists);
        if (go) {
            EXPECT_EQ(go->activeSelf(), cases[i].active);
        }
    }
    // The two maps show both answers: "boss_pig_killed" is set, so the map that names it is not
    // hostile, while the map that names no flag counts as hostile.
    EXPECT_FALSE(peaceful->GetHostile());
    EXPECT_TRUE(spawners->GetHostile());
}

TEST_F(MapLoaderTest, TheEndOfGameTimerRunsOnGameTimeAndThenShowsTheStoryPage) {
    // This page has no components, so nothing moves on from it and the test can still find "Plot"
    // after the load.
    WriteScene("Plot", R"({"objects": [{"name": "Page"}]})");
    engine::Scene* room = rt->CreateScene("Room");
    rt->SetActiveScene(room);
    engine::GameObject::Create("Ender")->AddComponent<GameEnderController>()->time = 1;
    gm->Pause(true);  // the game manager holds the time scale at 0
    // 120 frames of 1/60 s are two seconds of real time, twice the timer's one second. A timer
    // running on real time would already have asked for the next scene.
    Step(120);
    EXPECT_FALSE(loading->GetLoading());
    gm->Unpause();
    // 62 frames are about 1.03 s, so the one-second timer runs out with two frames to spare. None
    // of the paused time may count towards it, and none may be needed.
    Step(62);
    EXPECT_TRUE(loading->GetLoading());
    StepUntilLoaded();
    EXPECT_NE(rt->FindScene("Plot"), nullptr);
    EXPECT_EQ(rt->FindScene("Room"), nullptr);
}

}  // namespace core::maps::test

namespace core::maps::test {

TEST_F(MapLoaderTest, TheStoryPageGoesOnToTheGameOrAfterTheEndingToTheCredits) {
    test_support::ExpectLoggedErrors expectErrors;  // the spawners map holds an object of no template
    WriteScene("Plot", R"({"objects": [{"name": "Page", "components": [{"type": "PlotController"}]}]})");
    WriteScene("Credits", R"({"objects": [{"name": "Roll"}]})");
    // The page leads on to "Main", whose loader takes its map and spawner from the game manager.
    // Both must be chosen before the page is requested.
    gm->SetCurrentMapObject(spawners);
    gm->SetCurrentSpawnerIndex("a");
    ASSERT_TRUE(loading->RequestScene("Plot", core::base::LoadingScreenType::Fade, false));
    StepUntilLoaded();
    // When the page has loaded, no change is under way until the page asks for one, and
    // StepUntilLoaded would return at once. This loop waits up to ten frames for that request, so
    // the next call has a change to follow.
    for (int i = 0; i < 10 && !loading->GetLoading(); ++i) Step();  // the page's two steps
    StepUntilLoaded();
    EXPECT_EQ(rt->FindScene("Plot"), nullptr);
    EXPECT_NE(rt->FindScene("Main"), nullptr);

    // Set before the page is loaded a second time. The same scene and component now lead to
    // "Credits" instead of "Main", so the choice depends on this progress and not on the scene
    // data.
    progress->GameBeat();
    ASSERT_TRUE(loading->RequestScene("Plot", rt->FindScene("Main"), core::base::LoadingScreenType::Fade, false));
    StepUntilLoaded();
    for (int i = 0; i < 10 && !loading->GetLoading(); ++i) Step();
    StepUntilLoaded();
    EXPECT_EQ(rt->FindScene("Plot"), nullptr);
    EXPECT_NE(rt->FindScene("Credits"), nullptr);
}

}  // namespace core::maps::test

namespace core::maps::test {

TEST_F(MapLoaderTest, TheDressingFollowsTheMapAndTheFarmhouseFlag) {
    engine::Scene* room = rt->CreateScene("Room");
    rt->SetActiveScene(room);
    struct Case {
        const char* name;
        engine::json flags;
        // Decides between two looks of the same farmhouse map. With the flag unset the farmhouse
        // darkness shows and the snow asked for by FarmhouseSnow stays off; with it set the
        // darkness is gone and the snow plays.
        bool lightsFlag;  // the save flag farmhouseDarknessIdentifier
        bool tree, clouds, darkness, farmhouse, siren, space, trainBackground;
        bool fireflies, dust, snow, fog, wind;  // particle systems still playing
        bool car = false;                       // the train calls the map one of its cars
    } cases[] = {
        {"plain", engine::json::object(), false,
         false, false, false, false, false, false, false, false, false, false, false, false},
        {"outdoors", {{"TreeCanvas", true}, {"Clouds", true}, {"FireFlies", true}, {"Dust", true}, {"Fog", true},
                      {"Wind", true}, {"Space", true}, {"Siren", true}}, false,
         true, true, false, false, true, true, false, true, true, false, true, true},
        {"farmhouse before the lights", {{"FarmhouseDarkness", true}, {"FarmhouseSnow", true}, {"Darkness", true}},
         false, false, false, true, true, false, false, false, false, false, false, false, false},
        {"farmhouse after the lights", {{"FarmhouseDarkness", true}, {"FarmhouseSnow", true}}, true,
         false, false, false, false, false, false, false, false, false, true, false, false},
        {"train car", engine::json::object(), false,
         false, false, false, false, false, false, true, false, false, false, false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        store->SetData("farm_lights", c.lightsFlag, false);
        engine::json fields = c.flags;
        // The position in the table makes the index unique, from "test_dress_0" to "test_dress_4",
        // so no case shares an asset with another.
        const core::hub::MapObject* map = Add(std::string("test_dress_") + std::to_string(&c - cases), fields);
        gm->SetCurrentMapObject(map);
        // Cleared for each case so that only "train car" is known as a car. The train's running
        // flag stays false throughout, so the backdrop cannot depend on a run being active.
        train.cars.clear();
        if (c.car) train.cars.push_back(map);
        auto* root = engine::GameObject::Create("Loader");
        auto make = [&](const char* name) {
            return engine::GameObject::Create(name, root);
        };
        // The systems are playing before the loader sees them. A false in the table therefore
        // proves that the loader stopped the system, not that it was never started.
        auto particles = [&](const char* name) {
            auto* ps = make(name)->AddComponent<engine::render::ParticleSystem>();
            ps->Play();
            return ps;
        };
        auto* loader = root->AddComponent<MapLoaderController>();
        loader->farmhouseDarknessIdentifier = "farm_lights";
        loader->treeCanvas = make("Trees");
        loader->clouds = make("Clouds");
        loader->darkness = make("Darkness");
        loader->farmhouseDarkness = make("Farmhouse");
        loader->spaceGameObject = make("Space");
        loader->trainBackgroundObject = make("TrainBackground");
        // Held by a Ref of the test's own because the loader destroys the tracks when the map is
        // no train car, whereas the other objects are only switched off and can still be asked for
        // their state.
        engine::Ref<engine::GameObject> tracks = make("Tracks");
        loader->trainTracksObject = tracks.Get();
        loader->sirenSpriteRenderer = make("Siren")->AddComponent<engine::render::SpriteRenderer>();
        loader->firefliesParticleSystem = particles("Fireflies");
        loader->dustParticleSystem = particles("Dust");
        loader->snowParticleSystem = particles("Snow");
        loader->fogParticleSystem = particles("Fog");
        loader->windParticleSystem = particles("Wind");
        // All fields must be filled by now, since the loader applies the dressing within this
        // frame.
        Step();
        EXPECT_EQ(loader->treeCanvas.Get()->activeSelf(), c.tree);
        EXPECT_EQ(loader->clouds.Get()->activeSelf(), c.clouds);
        EXPECT_EQ(loader->darkness.Get()->activeSelf(), c.darkness);
        EXPECT_EQ(loader->farmhouseDarkness.Get()->activeSelf(), c.farmhouse);
        EXPECT_EQ(loader->sirenSpriteRenderer.Get()->gameObject()->activeSelf(), c.siren);
        EXPECT_EQ(loader->spaceGameObject.Get()->activeSelf(), c.space);
        EXPECT_EQ(loader->trainBackgroundObject.Get()->activeSelf(), c.trainBackground);
        EXPECT_EQ(tracks.Get() != nullptr, c.trainBackground);  // the tracks go with the backdrop
        EXPECT_EQ(loader->firefliesParticleSystem.Get()->IsPlaying(), c.fireflies);
        EXPECT_EQ(loader->dustParticleSystem.Get()->IsPlaying(), c.dust);
        EXPECT_EQ(loader->snowParticleSystem.Get()->IsPlaying(), c.snow);
        EXPECT_EQ(loader->fogParticleSystem.Get()->IsPlaying(), c.fog);
        EXPECT_EQ(loader->windParticleSystem.Get()->IsPlaying(), c.wind);

        // The lights come on once, when the flag is set while the darkness shows.
        EXPECT_FALSE(loader->farmhouseLightsOn);
        // Done in every case, but only "farmhouse before the lights" has the darkness showing, so
        // only there does farmhouseLightsOn change. In "after the lights" the flag was already set
        // at the start and nothing is switched on.
        store->SetData("farm_lights", true, false);
        Step();
        EXPECT_EQ(loader->farmhouseLightsOn, c.farmhouse);
        engine::GameObject::Destroy(root);
        Step();
    }
}

}  // namespace core::maps::test
