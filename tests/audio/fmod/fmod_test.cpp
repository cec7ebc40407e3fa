// The game's audio layer over the mixer: the four ways to play, music and
// ambience that survive scene changes, the drowning level, bus volumes.
#include <gtest/gtest.h>

#include <memory>

#include "audio/fmod/fmod_audio.h"
#include "audio/fmod/fmod_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/template.h"
#include "expect_logged_errors.h"

namespace {

using engine::audio::AudioAction;
using engine::audio::PlaybackState;

// Two music tracks, an ambience, a one-shot and a drowning jingle, over the
// placeholder sounds of the game's data.
constexpr const char* kEvents = R"({
  "events": {
    "event:/Music/A": {"files": ["music/test_phrase.wav"], "bus": "bus:/Master/Music", "loop": true, "fadeOut": 0.5},
    "event:/Music/B": {"files": ["music/test_phrase.wav"], "bus": "bus:/Master/Music", "loop": true, "fadeOut": 0.5},
    "event:/Ambience/Wind": {"files": ["music/ambience_test.wav"], "loop": true, "fadeOut": 1.0},
    "event:/UI/Blip": {"files": ["sfx/text_blip.wav"]},
    "event:/Jingle": {"files": ["sfx/fanfare.wav"], "duckExempt": true}
  }
})";

// Feeds the mixer each frame, as the host does.
struct AudioPump : engine::System {
    engine::Runtime* rt = nullptr;
    engine::audio::AudioSystem* audio = nullptr;
    void FrameBegin() override { audio->Update(rt->unscaledDeltaTime()); }
};

class FMODTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::log::SetStderrEnabled(false);
        rt = std::make_unique<engine::Runtime>();
        ASSERT_TRUE(audio.LoadEventsFromText(kEvents, "data/audio", "fmod-test-events"));
        pump.rt = rt.get();
        pump.audio = &audio;
        rt->AddSystem(&pump, engine::SystemOrder::Devices);
        managers = rt->CreateScene("Managers");
        rt->SetActiveScene(managers);
        manager = engine::GameObject::Create("FMODManager")->AddComponent<audio::fmod::FMODManager>();
        null = audio.GetNullBackend();
    }
    void TearDown() override {
        rt.reset();
        engine::log::SetStderrEnabled(true);
    }
    size_t Starts(const char* event) const { return null->Entries(event, AudioAction::Play).size(); }
    size_t Stops(const char* event) const { return null->Entries(event, AudioAction::Stop).size(); }

    engine::audio::AudioSystem audio;
    AudioPump pump;
    std::unique_ptr<engine::Runtime> rt;
    engine::Scene* managers = nullptr;
    audio::fmod::FMODManager* manager = nullptr;
    engine::audio::NullBackend* null = nullptr;
};

TEST_F(FMODTest, TheSameMusicPathKeepsItsInstanceAcrossSceneChanges) {
    manager->PlayMusic("event:/Music/A");
    const auto first = manager->musicEventInstance;
    rt->Frames(3);
    // A map change: the gameplay scene goes and comes back, and its loader asks again.
    rt->CreateScene("Main");
    rt->UnloadSceneAsync(rt->FindScene("Main"));
    rt->Frames(3);
    manager->PlayMusic("event:/Music/A");
    rt->Frames(3);
    EXPECT_EQ(manager->musicEventInstance, first);
    EXPECT_EQ(first.GetPlaybackState(), PlaybackState::Playing);
    EXPECT_EQ(Starts("event:/Music/A"), 1u);
    EXPECT_EQ(manager->lastMusicEvent, "event:/Music/A");

    // Another path: the old one fades out, the new one starts.
    manager->PlayMusic("event:/Music/B");
    EXPECT_EQ(first.GetPlaybackState(), PlaybackState::Stopping);
    rt->Frames(60);  // past the 0.5 s fade
    EXPECT_FALSE(first.IsValid());
    EXPECT_EQ(Starts("event:/Music/B"), 1u);
    EXPECT_EQ(manager->musicEventInstance.GetPlaybackState(), PlaybackState::Playing);
}

TEST_F(FMODTest, StoppingMusicAndAmbience) {
    manager->PlayMusic("event:/Music/A");
    manager->PlayAmbience("event:/Ambience/Wind");
    rt->Frames(2);
    manager->StopMusic(false);  // at once
    EXPECT_EQ(manager->lastMusicEvent, "");
    rt->Frames(1);
    EXPECT_EQ(Stops("event:/Music/A"), 1u);
    manager->StopMusic(true);  // a second stop finds nothing to stop
    rt->Frames(1);
    EXPECT_EQ(Stops("event:/Music/A"), 1u);

    const auto ambience = manager->ambienceEventInstance;
    manager->StopAmbience(true);
    EXPECT_EQ(ambience.GetPlaybackState(), PlaybackState::Stopping);
    EXPECT_EQ(manager->lastAmbienceEvent, "");
    // The same path after a stop plays again.
    manager->PlayAmbience("event:/Ambience/Wind");
    rt->Frames(1);
    EXPECT_EQ(Starts("event:/Ambience/Wind"), 2u);
}

TEST_F(FMODTest, KeptInstanceIsNotDoubledWhilePlaying) {
    audio::fmod::FMODAudio blip("event:/UI/Blip");
    blip.PlayInstance();
    blip.PlayInstance();  // same frame: still starting
    rt->Frames(1);
    blip.PlayInstance();  // playing
    EXPECT_TRUE(blip.IsInstancePlaying());
    rt->Frames(1);
    EXPECT_EQ(Starts("event:/UI/Blip"), 1u);
    rt->Frames(30);  // the blip has ended
    EXPECT_FALSE(blip.IsInstancePlaying());
    blip.PlayInstance();
    rt->Frames(1);
    EXPECT_EQ(Starts("event:/UI/Blip"), 2u);
    blip.StopInstance();
    rt->Frames(1);
    EXPECT_FALSE(blip.IsInstancePlaying());
}

TEST_F(FMODTest, OneShotsFreeThemselves) {
    audio::fmod::FMODAudio blip("event:/UI/Blip");
    blip.Play();
    blip.Play();
    rt->Frames(1);
    EXPECT_EQ(Starts("event:/UI/Blip"), 2u);
    rt->Frames(30);
    EXPECT_EQ(audio.InstanceCount(), 0u);
}

TEST_F(FMODTest, EmptyEventWarnsEveryTimeAndNeverPlays) {
    engine::LogCapture log;
    audio::fmod::FMODAudio empty;
    empty.Play();
    empty.PlayInstance();
    empty.PlayMusic();
    empty.PlayAmbience();
    EXPECT_FALSE(empty.IsInstancePlaying());
    empty.StopInstance();
    EXPECT_TRUE(empty.IsEmpty(false));
    EXPECT_EQ(log.Count("an empty audio source was asked to play"), 6u);
    rt->Frames(1);
    EXPECT_TRUE(null->Log().empty());
    EXPECT_EQ(manager->lastMusicEvent, "");
}

TEST_F(FMODTest, DrowningLevelFollowsTheMarkedInstance) {
    const auto id = audio.FindParameter("Effect Drowning");
    audio::fmod::FMODAudio jingle("event:/Jingle");
    jingle.PlayInstance(true);
    EXPECT_EQ(manager->effectDrowningEventInstance, jingle.EventInstance);
    rt->Frames(2);
    const float early = audio.GetParameter(id);
    EXPECT_GT(early, 0.0f);
    rt->Frames(20);
    const float later = audio.GetParameter(id);
    EXPECT_GT(later, early);
    EXPECT_NEAR(later, 1.0f, 0.1f);  // time constant about 1/8 s
    EXPECT_FLOAT_EQ(later, manager->effectDrownValue);
    rt->Frames(120);  // the jingle (0.6 s) is over: back to 0
    EXPECT_NEAR(audio.GetParameter(id), 0.0f, 0.01f);
}

TEST_F(FMODTest, BusVolumesGoToTheNamedBuses) {
    manager->SetVolumeMaster(0.5f);
    manager->SetVolumeMusic(0.7f);
    manager->SetVolumeEffects(0.2f);
    EXPECT_FLOAT_EQ(audio.GetBusVolume("bus:/Master"), 0.5f);
    EXPECT_FLOAT_EQ(audio.GetBusVolume("bus:/Master/Music"), 0.7f);
    EXPECT_FLOAT_EQ(audio.GetBusVolume("bus:/Master/Effects"), 0.2f);
    manager->PlayMusic("event:/Music/A");
    rt->Frames(1);
    EXPECT_NEAR(null->Playing().at(0).volume, 0.35f, 1e-5f);  // heard at music x master
}

TEST_F(FMODTest, ASecondManagerRemovesItself) {
    auto* second = engine::GameObject::Create("FMODManager (2)")->AddComponent<audio::fmod::FMODManager>();
    EXPECT_EQ(audio::fmod::FMODManager::Instance(), manager);
    EXPECT_FALSE(second->enabled());
    manager->PlayMusic("event:/Music/A");
    engine::Ref<audio::fmod::FMODManager> refused = second;
    rt->Frames(1);  // the refused copy goes at the end of the frame, and takes nothing with it
    EXPECT_FALSE(refused);
    EXPECT_EQ(manager->musicEventInstance.GetPlaybackState(), PlaybackState::Playing);
}

TEST_F(FMODTest, AudioFieldsLoadFromAPathOrAnObject) {
    test_support::ExpectLoggedErrors expectErrors;
    struct Holder {
        audio::fmod::FMODAudio a, b, c;
    } h;
    engine::LoadContext ctx;
    engine::LoadValue(h.a, engine::json("event:/UI/Blip"), ctx);
    engine::LoadValue(h.b, engine::json::parse(R"({"Event": "event:/Jingle"})"), ctx);
    EXPECT_EQ(ctx.errors, 0);
    engine::LoadValue(h.c, engine::json(12), ctx);
    EXPECT_EQ(ctx.errors, 1);
    EXPECT_EQ(h.a.Event, "event:/UI/Blip");
    EXPECT_EQ(h.b.Event, "event:/Jingle");
    EXPECT_EQ(h.c.Event, "");
    // Clones take the path, never the running instance.
    h.a.PlayInstance();
    audio::fmod::FMODAudio copy;
    engine::CopyValue(copy, h.a, engine::CloneContext{});
    EXPECT_EQ(copy.Event, "event:/UI/Blip");
    EXPECT_FALSE(copy.EventInstance.IsValid());
}

TEST_F(FMODTest, ReplacedAudioSystemIsPickedUpAgain) {
    manager->PlayMusic("event:/Music/A");
    {
        engine::audio::AudioSystem other;  // becomes the current one
        ASSERT_TRUE(other.LoadEventsFromText(kEvents, "data/audio", "fmod-test-events"));
        manager->SetVolumeMusic(0.3f);
        EXPECT_FLOAT_EQ(other.GetBusVolume("bus:/Master/Music"), 0.3f);
        EXPECT_EQ(manager->lastMusicEvent, "");  // the old system's music is not this one's
        manager->PlayMusic("event:/Music/A");
        other.Update(1.0f / 60);
        EXPECT_EQ(other.GetNullBackend()->PlayingCount(), 1u);
        manager->StopMusic(false);
    }
    manager->SetVolumeMusic(0.4f);  // back on the first system; the handles are not stale
    EXPECT_FLOAT_EQ(audio.GetBusVolume("bus:/Master/Music"), 0.4f);
}

}  // namespace
