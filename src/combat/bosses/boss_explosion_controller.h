#pragma once
// BossExplosionController: the burst over a dying boss. Rays grow one after
// another while the glow brightens, the boss may cry out, then either the
// final blast removes the boss (dropping its loot) or, for a fake-out, the
// boss's own behaviour takes over again.
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "core/seams/combat_bosses.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/render/sprite_renderer.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace combat::bosses {

class BossExplosionController : public engine::Component, public core::seams::BossExplosion {
    SPROUT_COMPONENT(BossExplosionController)
public:
    float spinningSpeed = 90;  // degrees per second at full glow
    engine::tween::Ease rayEase = engine::tween::Ease::OutQuad;
    float rayTime = 0.25f;
    float shake = 0.25f;
    engine::tween::Ease fadeEase = engine::tween::Ease::Linear;
    float fadeTime = 0.5f;
    float deathCryTime = 0.5f;
    audio::fmod::FMODAudio explosionFinalAudio, explosionEnergyAudio, explosionBurstAudio;
    std::vector<engine::Ref<engine::GameObject>> rayTransforms;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;
    int currentRay = 0;
    engine::Color fillColor = engine::Color::White();
    engine::Ref<engine::GameObject> targetObject;
    engine::Vec3 offset{};
    audio::fmod::FMODAudio deathCryAudio;
    bool cried = false;
    bool fakeout = false;
    engine::Ref<life::EnemyBase> enemyBase;

    void Setup(life::EnemyBase* boss, engine::Vec3 offset, const audio::fmod::FMODAudio& deathCry,
               bool fakeout) override;
    void Hide();
    void Next();
    void End();

    void Update() override;
    void OnDestroy() override;

    bool GetFinished() const { return finished_; }
    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<BossExplosionController>& t);

private:
    void Finish();
    engine::tween::Tween colorTween_;
    bool finished_ = false;
};

}  // namespace combat::bosses
