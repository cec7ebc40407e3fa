#pragma once
// PlankController: a plank laid over a gap once its save key is true. While
// not laid, its collider closes the gap; once laid the sprite shows and the
// collider lets the player cross. It follows the key every frame that time
// runs, so a deed elsewhere in the map lays it (with its sound) at once.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::render {
class SpriteRenderer;
}
namespace engine::physics {
class Collider;
}

namespace world::scenery {

class PlankController : public engine::Component {
    SPROUT_COMPONENT(PlankController)
public:
    std::string identifier;
    audio::fmod::FMODAudio placeAudio;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::physics::Collider> col2D;
    bool active = false;

    void Start() override;
    void Update() override;
    void Refresh(bool nowActive, bool instant);

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<PlankController>& t);
};

}  // namespace world::scenery
