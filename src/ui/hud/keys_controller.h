#pragma once
// KeysController: one icon per key held. A change plays the key sound; icons
// are taken from the front and added at the back, each new one shaking.
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"

namespace ui::hud {

class KeysController : public engine::Component {
    SPROUT_COMPONENT(KeysController)
public:
    static constexpr int kMostIcons = 99;  // more keys than that show as that many icons

    audio::fmod::FMODAudio keyAudio;
    float shakeTime = 0.3f;
    engine::Vec3 shakeStrength{0, 0, 0};
    int shakeVibrato = 10;
    float shakeRandomness = 90;
    const engine::Template* keyPrefab = nullptr;
    int keys = 0;
    std::vector<engine::Ref<engine::GameObject>> keyObjects;

    void Start() override;
    void Update() override;
    void Refresh(bool instant);

    static void Describe(engine::TypeBuilder<KeysController>& t);

private:
    bool refreshed_ = false;
};

}  // namespace ui::hud
