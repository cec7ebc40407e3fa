#pragma once
// SludgePoolController: a puddle of sludge (its object is tagged "Sludge",
// which living things react to). It grows in, lives lifeTime, shrinks away.
// In a train car that has been cleared it goes soon.
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace combat::hazards {

class SludgePoolController : public engine::Component {
    SPROUT_COMPONENT(SludgePoolController)
public:
    float animTime = 1;
    engine::tween::Ease appearEase = engine::tween::Ease::Linear;
    engine::tween::Ease disappearEase = engine::tween::Ease::Linear;
    float lifeTime = 2.5f;
    float trainDespawnLifeTime = 0.5f;
    engine::Vec3 scale{1, 1, 1};
    audio::fmod::FMODAudio splatAudio;
    std::vector<engine::Ref<engine::GameObject>> spriteTransforms;
    float lifeTimer = 0;
    bool trainTriggeredDespawn = false;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Open();
    void Close();
    void Nuke();
    // The train car is clear: the pool goes after at most trainDespawnLifeTime
    // (and its closing). Once per pool.
    void CarCleared();
    // The share of its life still ahead, 0..1 (0 for a total life of 0 or less).
    float GetLifeRatio() const;

    static void Describe(engine::TypeBuilder<SludgePoolController>& t);

private:
    bool closing_ = false;
};

}  // namespace combat::hazards
