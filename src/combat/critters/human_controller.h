#pragma once
// HumanController: a villager who runs for a doorway as soon as the player
// comes near, and everyone on the map with them (the spook channel); once
// they have fled the map remembers it ("humans_" + the map's key name +
// "_fled", unless fleeIdentifierOverride names a flag something else sets).
// A ghost human hushes the music while it is about and scares the player.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "combat/life/life_base.h"
#include "core/maps/doorway_controller.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace combat::critters {

class HumanController : public life::LifeBase {
    SPROUT_COMPONENT(HumanController)
public:
    float sightDistance = 1;
    float despawnDistance = 0.125f;
    std::string spookChannel = "human_spook";
    std::string fleeIdentifierOverride;
    bool ghost = false;
    bool onlyAppearsInNonHostileZones = false;
    engine::Color disappearColor = engine::Color::White();
    engine::tween::Ease disappearEase = engine::tween::Ease::Linear;
    float disappearTime = 1;
    audio::fmod::FMODAudio footstepAudio;
    engine::Ref<core::maps::DoorwayController> doorToFleeTo;

    bool running = false;
    engine::Ref<engine::GameObject> lookingAt;
    engine::Vec3 input{};
    bool ready = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void FixedUpdate() override;
    void OnDestroy() override;

    void Spook();
    void Disappear();
    void Nuke();
    void Footstep();
    // The save flag that says the humans of this map have fled.
    const std::string& GetFleeIdentifier();
    // "humans_" + mapName + "_fled".
    static std::string MakeFleeIdentifier(const std::string& mapName);
    bool GetFading() const { return fading_; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<HumanController>& t);

private:
    engine::tween::Tween disappearTween_;
    engine::Ref<engine::anim::Animator> animator_;
    std::string fleeKey_;
    bool keyBuilt_ = false;
    bool fading_ = false;
    bool nuked_ = false;
    int runningId_ = -2;
};

}  // namespace combat::critters
