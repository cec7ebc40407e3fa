/*
 * Declares the component's scene-set fields and the small state machine behind it. The three
 * public flags record how far switching on has got, while the private countdown matters only
 * between Use and the hum.
 */
#pragma once
// GeneratorController: a machine the player switches on once (its save
// flag); from then on it shakes and hums for good.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"

namespace combat::hazards {
class ShakeController;
}
namespace player::character {
class InteractionController;
}

namespace world::props {

class GeneratorController : public engine::Component {
    SPROUT_COMPONENT(GeneratorController)
public:
    std::string identifier;  // save flag: started
    engine::Vec3 interactionOffset{};
    float runningAudioDelayOnStart = 0;  // seconds (unscaled) from switching on to the hum
    audio::fmod::FMODAudio startAudio, runAudio;
    const engine::Template* interactionPrefab = nullptr;
    // May be left unset; Start then looks for one among the children, and the prop works without
    // shaking if none is found.
    engine::Ref<combat::hazards::ShakeController> shakeController;
    engine::Ref<player::character::InteractionController> interactionController;
    // The pair running and not started means the state came from the save, so the hum needs no
    // delay. Once playingAudio is true, Update has nothing left to do.
    bool running = false, playingAudio = false, started = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Use();

    void HashState(engine::StateHasher& hasher) const override;
    // The three state flags and the marker reference are not listed here, since Start and Use set
    // them at run time.
    static void Describe(engine::TypeBuilder<GeneratorController>& t) {
        t.Field("identifier", &GeneratorController::identifier)
            .Field("interactionOffset", &GeneratorController::interactionOffset)
            .Field("runningAudioDelayOnStart", &GeneratorController::runningAudioDelayOnStart)
            .Field("startAudio", &GeneratorController::startAudio)
            .Field("runAudio", &GeneratorController::runAudio)
            .Field("interactionPrefab", &GeneratorController::interactionPrefab)
            .Field("shakeController", &GeneratorController::shakeController)
            .Method("Use", &GeneratorController::Use);
    }

private:
    void StartRunSound();
    // Meaningful only while counting_ is true; Use sets both together.
    float delayLeft_ = 0;
    bool counting_ = false;
};

}  // namespace world::props
