#pragma once
// NuclearBombController: the secret bomb. Tools that hit it count down its
// hits; at zero (and with god mode off) it explodes once, unlocking its
// achievement and leaving the nuclear blast beside it.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"

namespace player::progress {
class DynamicSpriteController;
}  // namespace player::progress

namespace combat::hazards {

class NuclearBombController : public engine::Component {
    SPROUT_COMPONENT(NuclearBombController)
public:
    int hits = 3;
    std::string nukeAchivement = "NUKE";
    audio::fmod::FMODAudio hitAudio;
    const engine::Template* nuclearBlastPrefab = nullptr;
    engine::Ref<player::progress::DynamicSpriteController> dynamicSpriteController;
    bool exploded = false;

    void Awake() override;
    void OnTriggerEnter2D(engine::physics::Collider& other) override;

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<NuclearBombController>& t);

private:
    // A tool touching both the bomb's body and its trigger counts once.
    engine::Ref<engine::GameObject> lastTool_;
};

}  // namespace combat::hazards
