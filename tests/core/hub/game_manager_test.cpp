/*
 * Tests the game manager's own state: pausing and the time scale, named channels, the current map
 * and spawner, the speedrun timer, saving and the review flag. Most tests walk a table of cases
 * against one booted manager, so each row first sets everything it depends on. Where a value has
 * to survive a restart, the test calls Boot() again on the same folder and reads it back through
 * the new manager.
 */
#include <gtest/gtest.h>

#include "core_fixture.h"
#include "engine/time/time.h"

using namespace core::hub;
using namespace core::hub::test;

// Asking from a popup overrides time that is stopped by an object or slowed down. It does not
// override a running scene load or a dead player, which refuse the pause either way.
TEST_F(ManagersFixture, PauseTable) {
    struct Case {
        const char* name;
        bool fromPopup;
        float timeScale;
        bool popupStopsTime;
        bool loading;
        bool dead;
        bool pauses;
    } cases[] = {
        {"plain", false, 1, false, false, false, true},
        {"popup stops time", false, 1, true, false, false, false},
        {"popup stops time, from the popup", true, 1, true, false, false, true},
        {"slow motion", false, 0.5f, false, false, false, false},
        {"slow motion, from a popup", true, 0.5f, false, false, false, true},
        {"scene load", false, 1, false, true, false, false},
        {"scene load, from a popup", true, 1, false, true, false, false},
        {"player dead", false, 1, false, false, true, false},
        {"player dead, from a popup", true, 1, false, false, true, false},
    };
    Boot();
    auto* popup = engine::GameObject::Create("Popup");
    for (const Case& c : cases) {
        // Clears the pause left by the row before. The time scale is set after it, so that the
        // reset does not undo the row's value.
        gm->ResetTime();
        engine::Time::SetTimeScale(c.timeScale);
        gm->SetObjectStoppingTime(c.popupStopsTime ? popup : nullptr);
        loader.loading = c.loading;
        player.dead = c.dead;
        gm->Pause(c.fromPopup);
        EXPECT_EQ(gm->GetPaused(), c.pauses) << c.name;
    }
    // An inactive popup no longer stops time.
    gm->ResetTime();
    loader.loading = player.dead = false;
    gm->SetObjectStoppingTime(popup);
    // The object stays registered and is merely inactive, so the manager has to look at its active
    // state and not only at whether one is set.
    popup->SetActive(false);
    EXPECT_FALSE(gm->GetTimeStoppedByObject());
    gm->TogglePause();
    EXPECT_TRUE(gm->GetPaused());
    gm->TogglePause();
    EXPECT_FALSE(gm->GetPaused());
}

// When paused or stopped by an active object, a frame turns 1 into 0; when neither holds, it turns
// 0 into 1. Other scales, such as 0.5 or 2, belong to some other effect and are left alone, even
// during a pause.
TEST_F(ManagersFixture, TheFrameOnlyTurnsTimeScalesOfExactlyOneAndZero) {
    struct Case {
        bool paused;
        bool popupActive;
        float before;
        float after;
    } cases[] = {
        {true, false, 1, 0},    {true, false, 0.5f, 0.5f}, {false, true, 1, 0},     {false, false, 0, 1},
        {false, false, 0.5f, 0.5f}, {false, false, 1, 1},  {true, true, 0, 0},      {false, false, 2, 2},
    };
    Boot();
    auto* popup = engine::GameObject::Create("Popup");
    for (const Case& c : cases) {
        // Written straight to the field, since Pause() would refuse some of these combinations,
        // such as a pause in slow motion.
        gm->paused = c.paused;
        popup->SetActive(c.popupActive);
        gm->SetObjectStoppingTime(popup);
        engine::Time::SetTimeScale(c.before);
        Frame();
        EXPECT_EQ(engine::Time::timeScale(), c.after) << c.paused << c.popupActive << c.before;
        // Stopped here means any scale other than 1, so 0.5 and even 2 count as stopped.
        EXPECT_EQ(gm->GetTimeStopped(), c.after != 1.0f);
    }
    // Closing the popup (destroying it) gives time back.
    engine::Time::SetTimeScale(1);
    gm->paused = false;
    popup->SetActive(true);
    Frame();
    ASSERT_EQ(engine::Time::timeScale(), 0.0f);
    engine::GameObject::Destroy(popup);
    // The object is destroyed in one frame and the scale restored by the next at the latest.
    // Nobody has to unregister it first.
    Frame();
    Frame();
    EXPECT_EQ(engine::Time::timeScale(), 1.0f);
}

TEST_F(ManagersFixture, Channels) {
    Boot();
    int calls = 0;
    engine::Event<>& start = gm->GetChannelEvent("god_start");
    start.Add([&] { ++calls; });
    // Asking again for a name returns the same event object, so listeners added through either
    // reference share one list.
    EXPECT_EQ(&gm->GetChannelEvent("god_start"), &start);  // the first channel of the name
    gm->CallChannel("god_start");
    EXPECT_EQ(calls, 1);

    // A call nobody listens for is not remembered.
    gm->CallChannel("reset_melon");
    // Still 1: calling an unknown name neither creates a channel nor stores the call for later
    // listeners.
    EXPECT_EQ(gm->ChannelCount(), 1u);
    int late = 0;
    gm->GetChannelEvent("reset_melon").Add([&] { ++late; });
    EXPECT_EQ(late, 0);
    gm->CallChannel("reset_melon");
    EXPECT_EQ(late, 1);

    // Names are exact; a destroyed listener is skipped; the reference survives many new channels.
    gm->CallChannel("God_start");
    EXPECT_EQ(calls, 1);
    auto* owner = engine::GameObject::Create("Pedestal");
    int ownedCalls = 0;
    // The owner ties the listener to the object's life. After the destruction the callback is
    // skipped without being removed by hand.
    start.Add([&] { ++ownedCalls; }, owner);
    engine::GameObject::Destroy(owner);
    Frame();
    // Many additions would make a container that moves its elements leave start dangling, so
    // channels must keep their address.
    for (int i = 0; i < 100; ++i) gm->GetChannelEvent("channel_" + std::to_string(i));
    int addedDuringCall = 0;
    // This listener adds to another channel while god_start is being called, so the call must cope
    // with changes to the channels. Its counter stays 0 because took_trinket itself is never
    // called.
    start.Add([&] { gm->GetChannelEvent("took_trinket").Add([&] { ++addedDuringCall; }); });
    gm->CallChannel("god_start");
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(ownedCalls, 0);
    EXPECT_EQ(addedDuringCall, 0);
}

TEST_F(ManagersFixture, NewMapNameOnlyWhenItChanges) {
    Boot();
    gm->SetCurrentMapObject(farm);
    EXPECT_EQ(gm->GetNewMapName(), "Farm");
    // Asking uses the name up: the first call remembers it, and the second finds no change and
    // returns an empty text.
    EXPECT_EQ(gm->GetNewMapName(), "");
    gm->SetCurrentMapObject(cellar);  // another map with the same name
    EXPECT_EQ(gm->GetNewMapName(), "");
    gm->SetCurrentMapObject(station);
    EXPECT_EQ(gm->GetNewMapName(), "Station");
    gm->SetCurrentMapObject(nullptr);
    EXPECT_EQ(gm->GetNewMapName(), "");
    // Without a map the remembered name is emptied as well, rather than keeping Station.
    EXPECT_EQ(gm->lastMapName, "");
}

TEST_F(ManagersFixture, StartMapHonoursTheStationOnlyOnceTheSaveIsAsked) {
    Boot();
    EXPECT_EQ(gm->GetCurrentMapObject(), farm);
    EXPECT_EQ(gm->GetCurrentSpawnerIndex(), "porch");
    // No Save() follows, yet the next Boot() must find this value.
    store->SetData("station_spawn", true, true);

    Boot();  // created: the default, without the save
    EXPECT_EQ(gm->GetCurrentMapObject(), farm);
    Frame();  // before its first frame: the station
    EXPECT_EQ(gm->GetCurrentMapObject(), station);
    EXPECT_EQ(gm->GetCurrentSpawnerIndex(), "platform");

    // Without useDefault the respawn point wins, here cellar and bed, whatever the station flag
    // says. With it, the station is taken if it is saved and not ignored, and otherwise the farm's
    // porch.
    struct Case {
        bool useDefault, ignoreStation, stationSaved;
        const MapObject* map;
        const char* spawner;
    } cases[] = {
        {false, false, true, cellar, "bed"}, {true, false, true, station, "platform"},
        {true, true, true, farm, "porch"},   {true, false, false, farm, "porch"},
    };
    gm->SetRespawn(farm->RespawnSpawnerIndex, farm->RespawnMapObject);
    for (const Case& c : cases) {
        store->SetData("station_spawn", c.stationSaved, false);
        // Map and spawner are reset by separate calls and must get the same flags, or the player
        // would be sent to a spawner of another map.
        gm->ResetCurrentMap(c.useDefault, c.ignoreStation);
        gm->ResetCurrentSpawnerIndex(c.useDefault, c.ignoreStation);
        EXPECT_EQ(gm->GetCurrentMapObject(), c.map) << c.useDefault << c.ignoreStation << c.stationSaved;
        EXPECT_EQ(gm->GetCurrentSpawnerIndex(), c.spawner);
    }
}

// Milliseconds are cut off, not rounded, so 1.9996 shows as 1.999. Hours come from whole division:
// 60000 s is 16 hours (57600 s) plus 2400 s, or 40 minutes. A negative time shows as zero.
TEST_F(ManagersFixture, SpeedrunTextTable) {
    struct Case {
        double seconds;
        const char* text;
    } cases[] = {
        {0, "00:00:00.000"},      {0.5, "00:00:00.500"},         {62.25, "00:01:02.250"},
        {3661.001, "01:01:01.001"}, {60000, "16:40:00.000"},     {1.9996, "00:00:01.999"},
        {359999.5, "99:59:59.500"}, {-3, "00:00:00.000"},
    };
    for (const Case& c : cases) EXPECT_EQ(GameManager::FormatSpeedrunTime(c.seconds), c.text) << c.seconds;
}

TEST_F(ManagersFixture, SpeedrunTimerCountsClampsAndDoesNotDrift) {
    Boot();
    Frame();  // unscaled frame time 1/60 from here
    // An hour is 3600 x 60 = 216000 frames. Adding 1/60 that often in single precision would
    // collect an error large enough to show in the milliseconds, so the running sum needs more
    // precision.
    for (int i = 0; i < 216000; ++i) gm->CountSpeedrunTime();  // an hour of frames
    EXPECT_EQ(gm->GetSpeedrunTimeFormatted(), "01:00:00.000");

    gm->SetSpeedrunTime(59999.99);
    // Ten frames add about 0.167 s, which would reach 60000.157. The timer stops at its ceiling of
    // 60000 s instead.
    for (int i = 0; i < 10; ++i) gm->CountSpeedrunTime();
    EXPECT_EQ(gm->GetSpeedrunTime(), 60000.0f);
    EXPECT_EQ(gm->GetSpeedrunTimeFormatted(), "16:40:00.000");

    gm->ChangeSpeedrunStatus(SpeedrunStatusType::Any);
    gm->SetSpeedrunTime(10);
    gm->CountSpeedrunTime();
    EXPECT_EQ(gm->GetSpeedrunTime(), 10.0f);  // a finished run stands still
    // Cancelling fails only a run still in progress; a finished one keeps its result.
    gm->CancelSpeedrun();
    EXPECT_EQ(gm->GetSpeedrunStatus(), SpeedrunStatusType::Any);
    EXPECT_EQ(gm->GetStatusAsString(), "Any%");
}

TEST_F(ManagersFixture, SpeedrunStatusGoesThroughTheSaveStore) {
    Boot();
    EXPECT_EQ(gm->GetStatusAsString(), "");
    gm->SetSpeedrunTime(62.25);
    gm->CancelSpeedrun();  // the title menu opened before the run finished
    EXPECT_EQ(gm->GetSpeedrunStatus(), SpeedrunStatusType::Failed);
    // The status is saved as a number, so the order of the enum's values is part of the save
    // format: Failed has to stay 3.
    EXPECT_EQ(store->GetData("speedrun_status", 0, false), 3);
    EXPECT_EQ(store->GetData("speedrun_timer", 0.0f, false), 62.25f);
    EXPECT_EQ(gm->GetStatusAsString(), "Failed");
    gm->Save(false);

    Boot();
    // A fresh manager starts as in progress and takes the saved status and time only when
    // LoadSpeedrunTime() is called.
    EXPECT_EQ(gm->GetSpeedrunStatus(), SpeedrunStatusType::InProgress);
    gm->LoadSpeedrunTime();
    EXPECT_EQ(gm->GetSpeedrunStatus(), SpeedrunStatusType::Failed);
    EXPECT_EQ(gm->GetSpeedrunTimeFormatted(), "00:01:02.250");
    EXPECT_TRUE(store->GetData("saved", false, false));

    gm->ChangeSpeedrunStatus(SpeedrunStatusType::Completionist);
    EXPECT_EQ(gm->GetStatusAsString(), "100%");
    store->Wipe();  // New Game
    // The wiped store has no run, so loading must fall back to the defaults and not keep the
    // Completionist status still in memory.
    gm->LoadSpeedrunTime();
    EXPECT_EQ(gm->GetSpeedrunStatus(), SpeedrunStatusType::InProgress);
    EXPECT_EQ(gm->GetSpeedrunTime(), 0.0f);
}

TEST_F(ManagersFixture, SaveAndQuit) {
    Boot();
    engine::Scene* main = rt->CreateScene("Main");
    loader.loading = true;
    gm->SaveAndQuit(main);
    // During a load the whole request is dropped: no scene is asked for and nothing is marked as
    // saved.
    EXPECT_TRUE(loader.requests.empty());
    EXPECT_FALSE(store->GetData("saved", false, false));

    loader.loading = false;
    int writes = 0;
    store->OnWrite.Add([&] { ++writes; });
    gm->SaveAndQuit(main);
    // Counted without a Flush(), so the quit's save has to be written by the time SaveAndQuit()
    // returns.
    EXPECT_EQ(writes, 1);
    EXPECT_TRUE(store->GetData("saved", false, false));
    ASSERT_EQ(loader.requests.size(), 1u);
    EXPECT_EQ(loader.requests[0].scene, "Menu");
    EXPECT_EQ(loader.requests[0].unload, main);
    EXPECT_EQ(loader.requests[0].type, core::base::LoadingScreenType::Fade);
    EXPECT_FALSE(loader.requests[0].spinner);

    // An automatic save at a map start is held for 30 s; the quit's save is not.
    gm->Save(true);
    gm->Save(true);
    store->Flush();  // writes land off the frame; the count follows when they have
    // One write from the quit plus one from the pair of automatic saves; the second of the pair
    // falls within the hold.
    EXPECT_EQ(writes, 2);
}

TEST_F(ManagersFixture, ReviewFlagIsAPreference) {
    Boot();
    EXPECT_FALSE(gm->IsReviewed());
    // The fallback of -1 tells a missing key from a stored 0.
    EXPECT_EQ(engine::Prefs::GetInt("isReviewed", -1), 0);  // created with the manager
    // Changed behind the manager's back, so the true value after the restart can only have come
    // from the preferences.
    engine::Prefs::SetInt("isReviewed", 1);
    Boot();  // the next run reads it back
    EXPECT_TRUE(gm->IsReviewed());
    std::vector<int> seen;
    gm->isReviewed->Subscribe([&](int v) { seen.push_back(v); });
    gm->SetIsReviewed(false);
    EXPECT_FALSE(gm->IsReviewed());
    EXPECT_EQ(engine::Prefs::GetInt("isReviewed", -1), 0);
    gm->SetIsReviewed(true);
    // The list starts with 0, the first change, so subscribing does not report the current value
    // of 1.
    EXPECT_EQ(seen, (std::vector<int>{0, 1}));
}
