#pragma once
// PullHandController: a hand that chases the player, grabs on touch and then
// rides on the player, pulling it towards its owner until fire (when it is
// flammable) or its owner's death breaks the grip.
#include "audio/fmod/fmod_audio.h"
#include "combat/bosses/hand_base.h"
#include "core/seams/combat_bosses.h"

namespace combat::bosses {

class PullHandController : public HandBase, public core::seams::PullHand {
    SPROUT_COMPONENT(PullHandController)
public:
    audio::fmod::FMODAudio grabAudio;
    bool flammable = true;
    bool grabbed = false;
    float pullAmount = 0.5f;

    void Update() override;
    void OnTriggerEnter2D(engine::physics::Collider& other) override;

    void SetupHand(engine::GameObject* root, engine::GameObject* armRoot,
                   player::progress::DynamicSpriteController* ownerSprite, life::LifeBase* owner) override {
        Setup(root, armRoot, ownerSprite, owner);
    }
    void SetPullAmount(float amount) override { pullAmount = amount; }

    static void Describe(engine::TypeBuilder<PullHandController>& t);
};

}  // namespace combat::bosses
