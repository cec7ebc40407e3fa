#pragma once
// iiiCatController: the secret cat. While its guide (the GuideNPCInteraction
// on the same object) still has advice, it phases into view when the player
// comes within appearDistance and out again beyond disappearDistance (the gap
// keeps it from flickering at the edge). Once the guide has none left, the
// cat is gone and its reward lies in its place. The cat, or its reward, is
// the game manager's iiiCatObject, which turns the HUD's noise overlay on.
#include "audio/fmod/fmod_audio.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"

namespace engine::render {
class ParticleSystem;
}
namespace player::character {
class PlayerController;
}
namespace world::npcs {
class GuideNPCInteraction;
}

namespace world::scenery {

class iiiCatController : public engine::Component {
    SPROUT_COMPONENT(iiiCatController)
public:
    float appearDistance = 2.5f;
    float disappearDistance = 3;
    float rotShakeAmount = 1;
    engine::Color appearColor = engine::Color::White();
    engine::Color disappearColor = engine::Color::White();
    audio::fmod::FMODAudio dimensionAudio;
    engine::Ref<engine::GameObject> displayObject;
    engine::Ref<engine::render::ParticleSystem> dimensionParticleSystem;
    const engine::Template* rewardPrefab = nullptr;
    bool appeared = false;
    engine::Ref<player::character::PlayerController> playerController;
    engine::Ref<world::npcs::GuideNPCInteraction> guideNPCInteraction;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Appear();
    void Disappear(bool instant);

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<iiiCatController>& t);

private:
    void Phase(bool shown, engine::Color color, bool effects);
};

}  // namespace world::scenery
