#pragma once
// GateController: a gate that opens once its save key is true. Checked every
// frame while closed, but never while a cutscene or other popup object holds
// time, so the opening is seen when play resumes.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::render {
struct Sprite;
class SpriteRenderer;
}  // namespace engine::render
namespace engine::physics {
class Collider;
}

namespace world::scenery {

class GateController : public engine::Component {
    SPROUT_COMPONENT(GateController)
public:
    std::string identifier;
    bool makeAudio = true;
    audio::fmod::FMODAudio openAudio;
    const engine::render::Sprite* gateOpenSprite = nullptr;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::physics::Collider> gateCollider;
    bool open = false;

    void Start() override;
    void Update() override;
    void Open(bool instant);

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<GateController>& t);
};

}  // namespace world::scenery
