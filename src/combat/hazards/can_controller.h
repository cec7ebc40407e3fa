#pragma once
// CanController: a can that rattles harder as the player nears and bursts
// into enemies at popDistance. On a map that is not hostile there is none.
#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"

namespace combat::life {
class RadioactiveAuraController;
}  // namespace combat::life

namespace combat::hazards {

class ShakeController;

class CanController : public engine::Component {
    SPROUT_COMPONENT(CanController)
public:
    float popDistance = 1;
    float shakeAmount = 1;
    int amountOfEnemies = 1;
    float spawnForce = 1;
    audio::fmod::FMODAudio shakeAudio;
    audio::fmod::FMODAudio openAudio;
    engine::Ref<ShakeController> shakeController;
    const engine::Template* enemyPrefab = nullptr;
    engine::Ref<life::RadioactiveAuraController> radioactiveAuraController;

    void Start() override;
    void Update() override;
    void OnDestroy() override;
    void Pop();

    static void Describe(engine::TypeBuilder<CanController>& t);

private:
    bool popped_ = false;
};

}  // namespace combat::hazards
