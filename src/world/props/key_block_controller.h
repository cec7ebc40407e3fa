#pragma once
// KeyBlockController: a block that vanishes for good when the player bumps
// it holding a key, spending one ("key_block_" + identifier + "_opened").
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/scene/template.h"

namespace engine::physics {
class Collider;
struct Collision;
}

namespace world::props {

class KeyBlockController : public engine::Component {
    SPROUT_COMPONENT(KeyBlockController)
public:
    std::string identifier;
    audio::fmod::FMODAudio openAudio;
    const engine::Template* poofPrefab = nullptr;

    void Start() override;
    void Open(bool instant);
    const std::string& GetOpenedKey() const { return openedKey_; }
    void OnCollisionEnter2D(const engine::physics::Collision& collision) override;
    void OnTriggerEnter2D(engine::physics::Collider& other) override;

    static void Describe(engine::TypeBuilder<KeyBlockController>& t) {
        t.Field("identifier", &KeyBlockController::identifier)
            .Field("openAudio", &KeyBlockController::openAudio)
            .Field("poofPrefab", &KeyBlockController::poofPrefab)
            .Method("Open", &KeyBlockController::Open);
    }

private:
    void Touched(engine::GameObject* other);
    std::string openedKey_;  // built once: bumps happen during play
    bool opened_ = false;
};

}  // namespace world::props
