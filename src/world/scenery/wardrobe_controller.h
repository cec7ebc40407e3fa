#pragma once
// WardrobeController: a wardrobe left open that shakes harder as the player
// comes near; at minDistance it slams shut and is irradiated (its aura glows
// until the boss behind it is beaten). Irradiated is saved, and a beaten boss
// means it starts shut, with no aura.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::anim {
class Animator;
}
namespace combat::life {
class RadioactiveAuraController;
}
namespace combat::hazards {
class ShakeController;
}
namespace player::character {
class PlayerController;
}

namespace world::scenery {

class WardrobeController : public engine::Component {
    SPROUT_COMPONENT(WardrobeController)
public:
    std::string identifier = "wardrobe_radiated";
    std::string bossIdentifier;
    float minDistance = 0;
    float shakeAmount = 1;
    audio::fmod::FMODAudio shakeAudio;  // looping
    audio::fmod::FMODAudio closeAudio;
    engine::Ref<combat::life::RadioactiveAuraController> radioactiveAuraController;
    engine::Ref<combat::hazards::ShakeController> shakeController;
    engine::Ref<engine::anim::Animator> animator;
    engine::Ref<player::character::PlayerController> playerController;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void SetRadiated(bool radiated);
    bool GetOpen() const { return open_; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<WardrobeController>& t);

private:
    void SetShake(float amount);
    bool open_ = true;
};

}  // namespace world::scenery
