#pragma once
// SplashController: a start-up screen. It waits until any scene change under
// way has finished, then screenTime seconds of game time, and changes to
// nextScene with a fade. With inputSkips any button skips the wait (not
// during a scene change). Splash videos are not supported: there is no video
// decoder in the platform layer.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace core::startup {

class SplashController : public engine::Component {
    SPROUT_COMPONENT(SplashController)
public:
    float screenTime = 5;
    bool inputSkips = false;
    std::string nextScene;
    audio::fmod::FMODAudio skipAudio;

    void Update() override;

    // Seconds counted so far (0 while waiting for a scene change to finish).
    float GetWaited() const { return waited_; }
    bool GetLeaving() const { return leaving_; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<SplashController>& t);

private:
    void GoToNextScene();
    bool counting_ = false;  // the scene change that brought us here is over
    bool leaving_ = false;
    float waited_ = 0;
};

}  // namespace core::startup
