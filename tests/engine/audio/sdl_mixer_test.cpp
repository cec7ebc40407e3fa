// The SDL_mixer backend on SDL's dummy audio driver (no sound card needed),
// and the fall-back to the silent backend when no device opens.
#include <gtest/gtest.h>

#include <cstdlib>

#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/audio/sdl_mixer_backend.h"
#include "engine/base/log.h"

using namespace engine::audio;

namespace {

// Keeps log output off stderr during a test and removes the driver variable afterwards, so that
// the driver one test picks does not carry over to the next.
class SdlMixerTest : public ::testing::Test {
protected:
    void SetUp() override { engine::log::SetStderrEnabled(false); }
    void TearDown() override {
        unsetenv("SDL_AUDIODRIVER");
        engine::log::SetStderrEnabled(true);
    }
};

TEST_F(SdlMixerTest, PlaysOnTheDummyDevice) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::unique_ptr<Backend> backend = CreateBackend(BackendKind::SdlMixer);
    // CreateBackend still returns a backend when the device does not open, so the name has to be
    // checked before the rest means anything. Skipping leaves the test body, but TearDown still
    // runs.
    if (backend->Name() != "sdl_mixer") GTEST_SKIP() << "SDL has no dummy audio driver here";

    AudioSystem audio(std::move(backend));
    ASSERT_TRUE(audio.LoadEvents("data/audio/events.json"));
    EXPECT_EQ(audio.GetNullBackend(), nullptr);
    EventInstance music = audio.CreateInstance("event:/Music/Test");
    music.Start();
    audio.PlayOneShot("event:/UI/Select");
    audio.SetBusVolume("bus:/Master", 0.5f);
    audio.Update(1.0f / 60);
    EXPECT_EQ(music.GetPlaybackState(), PlaybackState::Playing);
    // The music and the one-shot each count as one instance.
    EXPECT_EQ(audio.InstanceCount(), 2u);

    music.Stop(StopMode::AllowFadeOut);
    EXPECT_EQ(music.GetPlaybackState(), PlaybackState::Stopping);
    // An immediate stop also ends a fade that is already under way, so the instance need not wait
    // out its fade to reach Stopped.
    music.Stop(StopMode::Immediate);
    audio.Update(1.0f / 60);
    EXPECT_EQ(music.GetPlaybackState(), PlaybackState::Stopped);

    // More voices than the first set of channels: the mixer grows.
    for (int i = 0; i < SdlMixerBackend::kInitialChannels + 8; ++i) audio.CreateInstance("event:/Ambience/Test").Start();
    // The capture begins after the instances were started, so it holds only what the update itself
    // logs.
    engine::LogCapture log;
    audio.Update(1.0f / 60);
    EXPECT_FALSE(log.Contains("channels busy"));
    audio.StopAll(StopMode::Immediate);
}

TEST_F(SdlMixerTest, FallsBackToSilenceWithoutADevice) {
    // The final 1 overwrites a value already in the environment, so the bad driver name is sure to
    // be the one SDL sees.
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    engine::LogCapture log;
    std::unique_ptr<Backend> backend = CreateBackend(BackendKind::SdlMixer);
    EXPECT_EQ(backend->Name(), "null");
    EXPECT_TRUE(log.Contains("cannot open the sound device"));

    AudioSystem audio(std::move(backend));
    ASSERT_TRUE(audio.LoadEvents("data/audio/events.json"));
    audio.PlayOneShot("event:/UI/Submit");
    audio.Update(1.0f / 60);
    ASSERT_NE(audio.GetNullBackend(), nullptr);
    // The one-shot still counts as playing on the silent backend, so game code sees the same
    // behaviour without a device.
    EXPECT_EQ(audio.GetNullBackend()->PlayingCount(), 1u);
}

}  // namespace
