#pragma once
// GreenhouseController: a greenhouse that an onion moves into. The onion is
// hidden until its save key is true; HideOnion (called by a scene event: the
// onion's quest ends and it walks in) shows it inside, plays the door's
// "Open" and its shutting sound.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::anim {
class Animator;
}

namespace world::scenery {

class GreenhouseController : public engine::Component {
    SPROUT_COMPONENT(GreenhouseController)
public:
    std::string onionIndentifier;  // the field's spelling is the scene data's
    audio::fmod::FMODAudio doorShutAudio;
    engine::Ref<engine::GameObject> onionObject;
    engine::Ref<engine::anim::Animator> animator;

    void Awake() override;
    void Start() override;
    void HideOnion();
    bool GetOnionShown() const { return shown_; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<GreenhouseController>& t);

private:
    void ShowOnion(bool shown);
    bool shown_ = false;
};

}  // namespace world::scenery
