// The burning-crop loop runs exactly while a flame crop is registered and the player lives.
#include <gtest/gtest.h>

#include "core/hub/set_pause_game.h"
#include "core_fixture.h"
#include "engine/audio/audio_system.h"

using namespace core::hub;
using namespace core::hub::test;

namespace {
// The fixture's runtime does not drive this audio system, so the pump updates it at the start of
// each frame. It uses unscaled time, so sound moves on even when the time scale is 0.
struct AudioPump : engine::System {
    engine::Runtime* rt = nullptr;
    engine::audio::AudioSystem* audio = nullptr;
    void FrameBegin() override { audio->Update(rt->unscaledDeltaTime()); }
};
}  // namespace

TEST_F(ManagersFixture, FlameSoundFollowsTheCropAndThePlayer) {
    engine::audio::AudioSystem audio;
    ASSERT_TRUE(audio.LoadEventsFromText(
        R"({"events": {"event:/World/Flame": {"files": ["music/ambience_test.wav"], "loop": true}}})", "data/audio",
        "flame-test"));
    Boot();
    AudioPump pump;
    pump.rt = rt.get();
    pump.audio = &audio;
    rt->AddSystem(&pump, engine::SystemOrder::Devices);
    gm->flameAudio.Event = "event:/World/Flame";

    Frame();
    EXPECT_FALSE(gm->flameAudio.IsInstancePlaying());
    auto* crop = engine::GameObject::Create("FlameCrop")->AddComponent<SetPauseGame>();  // any component will do
    gm->SetLatestFlameCropController(crop);
    Frame();
    EXPECT_TRUE(gm->flameAudio.IsInstancePlaying());
    // Comparing the instance, and not just that it plays, catches a loop that is started anew
    // every frame.
    const auto instance = gm->flameAudio.EventInstance;
    Frame();
    EXPECT_EQ(gm->flameAudio.EventInstance, instance);  // kept, not restarted

    player.dead = true;
    Frame();
    EXPECT_FALSE(gm->flameAudio.IsInstancePlaying());
    player.dead = false;
    Frame();
    EXPECT_TRUE(gm->flameAudio.IsInstancePlaying());

    engine::GameObject::Destroy(crop->gameObject());
    // The destruction takes effect in the course of a frame, and the manager stops the loop once
    // it finds the crop gone, hence two frames.
    Frame();
    Frame();
    EXPECT_FALSE(gm->flameAudio.IsInstancePlaying());
    // Pump and audio are locals, while the runtime is a fixture member that would outlive them, so
    // both ties are cut here.
    rt->RemoveSystem(&pump);
    rt.reset();  // instances go before the audio system
}
