/*
 * Drives the audio system without a sound device and checks it through the log of a null backend.
 * A test creates event instances, starts or stops them, advances time with Update and then
 * compares playback states, logged actions and volumes. Starting takes effect in the next Update,
 * so checks placed before and after that call mean different things. The event table comes from
 * shared test text and a folder of sound files, except in the tests for faulty and shipped tables.
 */
#include "engine/audio/audio_system.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <set>

#include "audio_test_support.h"
#include "engine/audio/null_backend.h"
#include "engine/base/log.h"
#include "expect_logged_errors.h"

using namespace engine::audio;
using engine::LogCapture;

namespace {

// The step used for the updates. Fade and end times are reached to within about one of these.
constexpr float kFrame = 1.0f / 60.0f;

// Loads the shared event table into a new audio system for each test, so instances, bus volumes
// and parameters start fresh.
class AudioSystemTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        // A failed ASSERT in SetUp keeps the test body from running, so the tests can use the
        // table and the backend pointer without checking them again.
        ASSERT_TRUE(audio.LoadEventsFromText(audio_test::kEvents, sounds.Path(), "test-events.json"));
        null = audio.GetNullBackend();
        ASSERT_NE(null, nullptr);
    }
    // Runs even if SetUp failed, so log output is switched back on for the tests that follow.
    void TearDown() override { engine::log::SetStderrEnabled(true); }

    void Run(float seconds) {
        // Rounds up, so at least the given time passes: 0.25 s takes 15 updates, or 16 if the
        // division lands just above. Choose times and tolerances that allow for one extra frame.
        for (int i = 0, n = static_cast<int>(std::ceil(seconds / kFrame)); i < n; ++i) audio.Update(kFrame);
    }
    // Lists the volumes of one event's logged actions in log order, so the first is the oldest and
    // the last is the current one. A Play entry has the starting volume; a Volume entry is a
    // change while playing.
    std::vector<float> Volumes(const std::string& event, AudioAction action) const {
        std::vector<float> out;
        for (const auto& e : null->Entries(event, action)) out.push_back(e.volume);
        return out;
    }

    // Declared before audio, so it is destroyed after it and the folder outlasts the system that
    // was given its path.
    audio_test::SoundFolder sounds;
    AudioSystem audio;
    NullBackend* null = nullptr;
};

// Takes one instance through Stopped, Starting, Playing and back, then restarts it through the
// same handle.
TEST_F(AudioSystemTest, InstanceStatesFollowUpdates) {
    EventInstance inst = audio.CreateInstance("event:/Blip");
    ASSERT_TRUE(inst.IsValid());
    EXPECT_EQ(inst.EventPath(), "event:/Blip");
    EXPECT_EQ(inst.GetPlaybackState(), PlaybackState::Stopped);
    inst.Start();
    EXPECT_EQ(inst.GetPlaybackState(), PlaybackState::Starting);
    EXPECT_EQ(null->PlayingCount(), 0u);  // nothing is heard before the update
    audio.Update(kFrame);
    EXPECT_EQ(inst.GetPlaybackState(), PlaybackState::Playing);
    EXPECT_EQ(null->PlayingCount(), 1u);
    Run(0.15f);  // the blip lasts 0.1 s
    EXPECT_EQ(inst.GetPlaybackState(), PlaybackState::Stopped);
    EXPECT_TRUE(inst.IsValid());  // not released: the owner may start it again
    // End is logged when a sound runs out by itself, Stop when it is cut off. The tests rely on
    // this difference.
    EXPECT_EQ(null->Entries("event:/Blip", AudioAction::End).size(), 1u);

    inst.Start();
    audio.Update(kFrame);
    EXPECT_EQ(inst.GetPlaybackState(), PlaybackState::Playing);
    EXPECT_EQ(null->Entries("event:/Blip", AudioAction::Play).size(), 2u);
    inst.Start();  // a restart cuts the running copy
    audio.Update(kFrame);
    EXPECT_EQ(null->Entries("event:/Blip", AudioAction::Stop).size(), 1u);
    // Still one, because the running copy was stopped and replaced, not joined by a second.
    EXPECT_EQ(null->PlayingCount(), 1u);
}

// Shows when an instance goes away: after release and once it no longer plays, in an Update.
TEST_F(AudioSystemTest, ReleasedInstancesPlayToTheirEndAndFreeThemselves) {
    audio.PlayOneShot("event:/Blip");
    // Counted as soon as it is created, though nothing plays until the update.
    EXPECT_EQ(audio.InstanceCount(), 1u);
    audio.Update(kFrame);
    EXPECT_EQ(null->PlayingCount(), 1u);
    Run(0.15f);
    EXPECT_EQ(audio.InstanceCount(), 0u);
    EXPECT_EQ(null->Entries("event:/Blip", AudioAction::End).size(), 1u);
    EXPECT_TRUE(null->Entries("event:/Blip", AudioAction::Stop).empty());  // never cut short

    EventInstance kept = audio.CreateInstance("event:/Long");
    kept.Start();
    audio.Update(kFrame);
    // Gives up ownership while the sound is running. The handle keeps working until the sound
    // ends.
    kept.Release();
    Run(0.5f);
    EXPECT_TRUE(kept.IsValid());  // still playing after its release
    EXPECT_EQ(kept.GetPlaybackState(), PlaybackState::Playing);
    // With the 0.5 s before it this makes more than 1.1 s, past the end of the event, so the
    // released instance is freed.
    Run(0.6f);
    EXPECT_FALSE(kept.IsValid());
    // A stale handle can still be asked; it answers Stopped.
    EXPECT_EQ(kept.GetPlaybackState(), PlaybackState::Stopped);

    EventInstance idle = audio.CreateInstance("event:/Blip");  // never started
    idle.Release();
    // A released instance that was never started has no end to wait for, so the next update frees
    // it.
    audio.Update(kFrame);
    EXPECT_FALSE(idle.IsValid());
    EXPECT_EQ(audio.InstanceCount(), 0u);

    // A freed slot is reused, but old handles never see the new instance.
    EventInstance reused = audio.CreateInstance("event:/Blip");
    EXPECT_TRUE(reused.IsValid());
    EXPECT_FALSE(idle.IsValid());
    EXPECT_FALSE(kept.IsValid());
}

// A fade needs both a stop mode that allows it and a fade time on the event. The three cases are
// one with both and two with one of them missing.
TEST_F(AudioSystemTest, StopFadesOutOnlyWhenAllowedAndAuthored) {
    struct Case {
        const char* event;
        StopMode mode;
        bool fades;
    };
    for (const Case& c : {Case{"event:/Long", StopMode::AllowFadeOut, true},
                          Case{"event:/Long", StopMode::Immediate, false},
                          Case{"event:/Long/NoFade", StopMode::AllowFadeOut, false}}) {
        SCOPED_TRACE(std::string(c.event) + (c.mode == StopMode::Immediate ? " immediate" : " fade"));
        // Clears the entries of the previous case, since two cases use the same event and the
        // counts below expect to start from none.
        null->ClearLog();
        EventInstance inst = audio.CreateInstance(c.event);
        inst.Start();
        audio.Update(kFrame);
        inst.Stop(c.mode);
        if (!c.fades) {
            // Checked without an update in between: a stop without a fade takes effect inside the
            // call.
            EXPECT_EQ(inst.GetPlaybackState(), PlaybackState::Stopped);
            EXPECT_EQ(null->Entries(c.event, AudioAction::Stop).size(), 1u);
            EXPECT_EQ(null->PlayingCount(), 0u);
            continue;
        }
        EXPECT_EQ(inst.GetPlaybackState(), PlaybackState::Stopping);
        Run(0.25f);  // half of the 0.5 s fade
        EXPECT_EQ(inst.GetPlaybackState(), PlaybackState::Stopping);
        EXPECT_TRUE(null->Entries(c.event, AudioAction::Stop).empty());
        const auto fading = Volumes(c.event, AudioAction::Volume);
        ASSERT_FALSE(fading.empty());
        EXPECT_TRUE(std::is_sorted(fading.rbegin(), fading.rend()));  // falling
        // Half of the fade leaves a volume of 0.5. One update lowers it by about 0.033, so the
        // tolerance of 0.05 allows for the extra update Run may make.
        EXPECT_NEAR(fading.back(), 0.5f, 0.05f);
        inst.Stop(StopMode::AllowFadeOut);  // asking again does not restart the fade
        // Brings the total to about 0.55 s, past the end of the 0.5 s fade. Had the second Stop
        // restarted it, only 0.3 s would have passed and the state would still be Stopping.
        Run(0.3f);
        EXPECT_EQ(inst.GetPlaybackState(), PlaybackState::Stopped);
        EXPECT_EQ(null->Entries(c.event, AudioAction::Stop).size(), 1u);
        inst.Release();
    }

    // Stopped before its first update: never heard at all.
    null->ClearLog();
    EventInstance early = audio.CreateInstance("event:/Long");
    early.Start();
    // The start hadn't reached the backend yet, so there is nothing to stop there either, and the
    // log stays empty.
    early.Stop();
    audio.Update(kFrame);
    EXPECT_EQ(early.GetPlaybackState(), PlaybackState::Stopped);
    EXPECT_TRUE(null->Log().empty());
}

// An event's volume is its gain times the volume of its bus and of each bus above it.
TEST_F(AudioSystemTest, BusVolumesMultiplyDownTheTree) {
    audio.SetBusVolume("bus:/Master", 0.5f);
    audio.SetBusVolume("bus:/Master/Music", 0.5f);
    audio.GetBus("bus:/Master/Effects/UI").SetVolume(0.4f);
    // The handle is dropped at once without a release. That doesn't stop the instance, which goes
    // on playing for the checks below.
    audio.CreateInstance("event:/Music").Start();  // gain 0.8
    audio.PlayOneShot("event:/Blip");              // effects bus, gain 1
    audio.PlayOneShot("event:/UI/Click");          // effects/UI bus, gain 0.5
    audio.Update(kFrame);
    EXPECT_FLOAT_EQ(Volumes("event:/Music", AudioAction::Play).at(0), 0.8f * 0.5f * 0.5f);
    EXPECT_FLOAT_EQ(Volumes("event:/Blip", AudioAction::Play).at(0), 0.5f);
    // Gain 0.5, UI bus 0.4 and master 0.5 give 0.1; the effects bus between them was left at 1.
    EXPECT_FLOAT_EQ(Volumes("event:/UI/Click", AudioAction::Play).at(0), 0.5f * 0.4f * 0.5f);

    audio.SetBusVolume("bus:/Master", 1.0f);  // applies to what already plays
    audio.Update(kFrame);
    // 0.8 x 0.5 x 1 = 0.4, logged as a Volume entry because the sound was already playing.
    EXPECT_FLOAT_EQ(Volumes("event:/Music", AudioAction::Volume).back(), 0.4f);

    audio.SetBusVolume("bus:/Master/Music", 7.0f);
    EXPECT_FLOAT_EQ(audio.GetBusVolume("bus:/Master/Music"), 1.0f);  // clamped

    LogCapture log;
    Bus unknown = audio.GetBus("bus:/Master/Nope");
    // Looked up a second time so that the count below can show the warning isn't repeated.
    audio.GetBus("bus:/Master/Nope");
    EXPECT_FALSE(unknown.IsValid());
    unknown.SetVolume(0.3f);  // harmless
    EXPECT_EQ(unknown.GetVolume(), 0.0f);
    EXPECT_EQ(log.Count("bus:/Master/Nope"), 1u);
}

// The parameter scales volume by 1 - 0.8 x its value: 1 gives 0.2, 0.5 gives 0.6 and 0 restores
// the full gain. The fanfare is exempt and stays at 1.
TEST_F(AudioSystemTest, DrowningDucksEverySoundNotMarkedExempt) {
    audio.CreateInstance("event:/Music").Start();
    audio.CreateInstance("event:/Fanfare").Start();
    const ParameterId drowning = audio.FindParameter("Effect Drowning");
    ASSERT_NE(drowning, kNoParameter);
    // Set by id here and by name further down; both reach the same parameter.
    audio.SetParameter(drowning, 1.0f);
    audio.Update(kFrame);
    EXPECT_FLOAT_EQ(Volumes("event:/Music", AudioAction::Play).at(0), 0.8f * 0.2f);
    EXPECT_FLOAT_EQ(Volumes("event:/Fanfare", AudioAction::Play).at(0), 1.0f);

    audio.SetParameter("Effect Drowning", 0.5f);
    audio.Update(kFrame);
    EXPECT_FLOAT_EQ(Volumes("event:/Music", AudioAction::Volume).back(), 0.8f * 0.6f);
    // Empty because the fanfare's volume didn't change, and the backend is told only about
    // changes.
    EXPECT_TRUE(Volumes("event:/Fanfare", AudioAction::Volume).empty());
    EXPECT_FLOAT_EQ(audio.GetParameter("Effect Drowning"), 0.5f);

    audio.SetParameter("Effect Drowning", 0.0f);
    audio.Update(kFrame);
    EXPECT_FLOAT_EQ(Volumes("event:/Music", AudioAction::Volume).back(), 0.8f);
}

// Global parameters must be declared in the event table, while an instance accepts a name without
// a declaration and reads 0 for one that wasn't set.
TEST_F(AudioSystemTest, GlobalAndInstanceParametersAreStored) {
    audio.SetParameter("Health", 5.0f);
    audio.SetParameter("Danger", 0.25f);
    EXPECT_FLOAT_EQ(audio.GetParameter("Health"), 5.0f);
    EXPECT_FLOAT_EQ(audio.GetParameter("Danger"), 0.25f);
    EXPECT_FLOAT_EQ(audio.GetParameter("Speed"), 2.0f);  // declared default

    LogCapture log;
    audio.SetParameter("Volume Typo", 1.0f);
    EXPECT_EQ(audio.GetParameter("Volume Typo"), 0.0f);
    // One warning covers both the failed write and the failed read.
    EXPECT_EQ(log.Count("Volume Typo"), 1u);

    EventInstance inst = audio.CreateInstance("event:/Long");
    inst.SetParameter("Pitch", 1.5f);
    inst.SetParameter("Pitch", 0.5f);
    EXPECT_FLOAT_EQ(inst.GetParameter("Pitch"), 0.5f);
    EXPECT_EQ(inst.GetParameter("Other"), 0.0f);
    inst.Release();
    // The release takes effect in this update. Without it the slot would still be taken, and the
    // next instance couldn't show that old parameters are cleared.
    audio.Update(kFrame);
    EXPECT_EQ(audio.CreateInstance("event:/Long").GetParameter("Pitch"), 0.0f);  // reused slot starts clean
}

// An unknown path yields an invalid handle whose calls do nothing, so game code needn't check it
// before use.
TEST_F(AudioSystemTest, UnknownEventsGiveInvalidInstancesAndOneWarning) {
    LogCapture log;
    EventInstance a = audio.CreateInstance("event:/Does/Not/Exist");
    EventInstance b = audio.CreateInstance("event:/Does/Not/Exist");
    audio.PlayOneShot("event:/Does/Not/Exist");
    // An empty path must create no instance either, as the count at the end confirms.
    audio.PlayOneShot("");
    EXPECT_FALSE(a.IsValid());
    EXPECT_FALSE(b.IsValid());
    a.Start();
    a.Stop(StopMode::Immediate);
    a.SetParameter("x", 1);
    a.Release();
    EXPECT_EQ(a.GetPlaybackState(), PlaybackState::Stopped);
    EXPECT_EQ(a.EventPath(), "");
    EXPECT_EQ(EventInstance().GetPlaybackState(), PlaybackState::Stopped);
    audio.Update(kFrame);
    // Three uses of the same unknown path, by two different calls, share one warning.
    EXPECT_EQ(log.Count("event:/Does/Not/Exist"), 1u);
    EXPECT_EQ(audio.InstanceCount(), 0u);
    EXPECT_TRUE(null->Log().empty());
}

// These events are in the table, so their handles are valid; the trouble with the file shows only
// when an update tries to play it.
TEST_F(AudioSystemTest, UnplayableFilesStopTheInstanceAndWarnOnce) {
    for (const char* event : {"event:/Missing", "event:/Broken"}) {
        SCOPED_TRACE(event);
        // Created anew for each event, so the count of 1 covers three attempts at one file.
        LogCapture log;
        for (int i = 0; i < 3; ++i) {
            EventInstance inst = audio.CreateInstance(event);
            inst.Start();
            audio.Update(kFrame);
            EXPECT_EQ(inst.GetPlaybackState(), PlaybackState::Stopped);
            inst.Release();
        }
        // The last instance was released after its update, so one more is needed to free it.
        audio.Update(kFrame);
        EXPECT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(audio.InstanceCount(), 0u);
    }
}

// Runs a loop for 36000 updates to see that it neither ends nor fills the log.
TEST_F(AudioSystemTest, LoopsRunOnAcrossManyUpdates) {
    EventInstance music = audio.CreateInstance("event:/Music");
    music.Start();
    for (int i = 0; i < 60 * 60 * 10; ++i) audio.Update(kFrame);  // ten minutes
    EXPECT_TRUE(music.IsValid());
    EXPECT_EQ(music.GetPlaybackState(), PlaybackState::Playing);
    EXPECT_EQ(null->Log().size(), 1u);  // one start, no repeated volume writes

    // Negative, NaN and infinite steps must not end the loop, though a plain sum of time would be
    // ruined by them.
    for (float bad : {-1.0f, std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity()}) {
        audio.Update(bad);
    }
    EXPECT_EQ(music.GetPlaybackState(), PlaybackState::Playing);
}

// Forty picks must use both files. With even odds, the chance of missing one is 2 x 0.5^40, about
// two in a million million, so a chance failure is not a practical concern.
TEST_F(AudioSystemTest, VariationsArePickedAtRandom) {
    for (int i = 0; i < 40; ++i) audio.PlayOneShot("event:/Varied");
    audio.Update(kFrame);
    std::set<std::string> files;
    for (const auto& e : null->Entries("event:/Varied", AudioAction::Play)) files.insert(e.file);
    EXPECT_EQ(files.size(), 2u);
}

// A reload drops the instances, but bus volumes and parameter values set by the game carry over to
// the new table.
TEST_F(AudioSystemTest, ReloadingStopsOldInstancesAndKeepsTheMix) {
    EventInstance music = audio.CreateInstance("event:/Music");
    music.Start();
    audio.Update(kFrame);
    audio.SetBusVolume("bus:/Master/Music", 0.3f);
    audio.SetParameter("Danger", 0.7f);
    ASSERT_TRUE(audio.LoadEventsFromText(audio_test::kEvents, sounds.Path(), "again.json"));
    // No update runs after the load, so old handles and sounds must be gone when it returns.
    EXPECT_FALSE(music.IsValid());
    EXPECT_EQ(null->PlayingCount(), 0u);
    EXPECT_FLOAT_EQ(audio.GetBusVolume("bus:/Master/Music"), 0.3f);
    EXPECT_FLOAT_EQ(audio.GetParameter("Danger"), 0.7f);
}

// Text that can't be parsed or a missing file leaves the old table in place, while a table with
// single bad entries replaces it and keeps what can be used.
TEST_F(AudioSystemTest, FaultyTablesAreReportedAndTheRestLoads) {
    test_support::ExpectLoggedErrors expectErrors;
    LogCapture log;
    EXPECT_FALSE(audio.LoadEventsFromText("{ not json", sounds.Path(), "bad.json"));
    EXPECT_TRUE(log.Contains("bad.json"));
    EXPECT_NE(audio.FindEvent("event:/Blip"), nullptr);  // the previous table stays
    EXPECT_FALSE(audio.LoadEvents(sounds.File("absent.json")));
    EXPECT_NE(audio.FindEvent("event:/Blip"), nullptr);

    // Drops the messages about the first two loads, because the last check expects every remaining
    // line to name "faulty.json".
    log.Clear();
    ASSERT_TRUE(audio.LoadEventsFromText(R"({
      "events": {
        "event:/Good":      {"files": ["blip.wav"], "gain": "loud", "loop": 1, "Loop": true},
        "event:/NoFiles":   {"files": []},
        "ui/select":        {"files": ["blip.wav"]},
        "event:/BadBus":    {"files": ["blip.wav"], "bus": "bus:/Elsewhere"},
        "event:/OtherBus":  {"files": ["blip.wav"], "bus": "bus:/Master/Voices"},
        "event:/Negative":  {"files": ["blip.wav"], "gain": -2, "fadeOut": -1}
      }
    })", sounds.Path(), "faulty.json"));
    const EventDescription* good = audio.FindEvent("event:/Good");
    ASSERT_NE(good, nullptr);
    // The text "loud" isn't a number, so the gain falls back to 1. The 1 given for "loop" isn't a
    // bool, and "Loop" is reported as an unknown name and not read as "loop", so looping stays
    // off.
    EXPECT_EQ(good->gain, 1.0f);
    EXPECT_FALSE(good->loop);
    EXPECT_TRUE(log.Contains("\"gain\""));
    EXPECT_TRUE(log.Contains("\"loop\""));
    EXPECT_TRUE(log.Contains("\"Loop\""));
    // Left out altogether: this entry has no files, and the next has a path that doesn't start
    // with "event:/".
    EXPECT_EQ(audio.FindEvent("event:/NoFiles"), nullptr);
    EXPECT_EQ(audio.FindEvent("ui/select"), nullptr);
    // Both this bus and the next are undeclared, but they fall back differently: one outside the
    // master tree goes to effects, one directly under master goes to master.
    EXPECT_EQ(audio.FindEvent("event:/BadBus")->bus, kEffectsBus);
    EXPECT_EQ(audio.FindEvent("event:/OtherBus")->bus, kMasterBus);  // undeclared bus
    // Negative gain and fade time are raised to 0, and the event is kept.
    EXPECT_EQ(audio.FindEvent("event:/Negative")->gain, 0.0f);
    EXPECT_EQ(audio.FindEvent("event:/Negative")->fadeOut, 0.0f);
    // Six entries less the two dropped ones. The events of the earlier table no longer count.
    EXPECT_EQ(audio.EventCount(), 4u);
    for (const auto& e : log.Entries()) EXPECT_NE(e.text.find("faulty.json"), std::string::npos) << e.text;
}

// Checks the game's real event table in a system of its own, so the fixture's table has no part in
// it. The path is relative to the directory the tests are run from.
TEST_F(AudioSystemTest, ShippedEventsAllPlay) {
    AudioSystem shipped;
    LogCapture log;
    ASSERT_TRUE(shipped.LoadEvents("data/audio/events.json"));
    // Anything above Info would mean the shipped table has a faulty entry, and its text is printed
    // on failure.
    for (const auto& e : log.Entries()) EXPECT_EQ(e.level, engine::LogLevel::Info) << e.text;
    for (const char* path : {"event:/UI/Select", "event:/UI/Submit", "event:/Music/Test", "event:/Ambience/Test"}) {
        EXPECT_NE(shipped.FindEvent(path), nullptr) << path;
    }
    EXPECT_EQ(shipped.FindEvent("event:/Music/Test")->bus, kMusicBus);
    EXPECT_TRUE(shipped.FindEvent("event:/Music/Test")->loop);

    std::vector<EventInstance> all;
    for (const char* path : {"event:/UI/Select", "event:/UI/Submit", "event:/UI/Cancel", "event:/UI/Text Blip",
                             "event:/UI/Fanfare", "event:/Player/Footstep", "event:/Combat/Hit",
                             "event:/Music/Test", "event:/Ambience/Test"}) {
        // The handles are kept so that each instance can be asked for its state after the shared
        // update.
        all.push_back(shipped.CreateInstance(path));
        all.back().Start();
    }
    shipped.Update(kFrame);
    for (const auto& inst : all) EXPECT_EQ(inst.GetPlaybackState(), PlaybackState::Playing) << inst.EventPath();
    // Compares the backend's count with the handles, so an instance that reports Playing without a
    // sound behind it would show up.
    EXPECT_EQ(shipped.GetNullBackend()->PlayingCount(), all.size());
}

}  // namespace
