#pragma once
// TeleporterCropController: one of the linked pair of teleporter crops (an
// orange one and a blue one). What steps into one comes out of the other;
// the arrival is remembered there so it is not sent straight back. A crop
// grown too close to a live one withers at once; a third replaces the older
// of the two; each withers after lifetime seconds without use.
#include "audio/fmod/fmod_audio.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template.h"
#include "engine/tween/ease.h"

namespace player::crops {

class TeleporterCropController : public engine::Component {
    SPROUT_COMPONENT(TeleporterCropController)
public:
    const engine::render::Sprite* orangeSprite = nullptr;
    const engine::render::Sprite* blueSprite = nullptr;
    engine::Color orangeColor = engine::Color::White();
    engine::Color blueColor = engine::Color::White();
    float minDistance = 1;
    float lifetime = 3;
    float spinSpeed = 8;
    float popTime = 0.25f;
    engine::tween::Ease popEase = engine::tween::Ease::OutBack;
    engine::Vec3 popStartSize{1, 1, 1};
    audio::fmod::FMODAudio teleportAudio;
    engine::Ref<engine::render::ParticleSystem> energyParticleSystem;
    const engine::Template* deathParticlesPrefab = nullptr;

    // --- run-time state ---
    engine::Ref<engine::GameObject> whitelist;
    int cooldownDelay = 1;
    bool cooldown = true;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;
    double spawnTime = 0;
    float lifetimeTimer = 0;

    // The live pair (each may be none).
    static TeleporterCropController* GetOrangeCrop();
    static TeleporterCropController* GetBlueCrop();

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void OnTriggerEnter2D(engine::physics::Collider& other) override;
    void OnTriggerStay2D(engine::physics::Collider& other) override;
    void OnTriggerExit2D(engine::physics::Collider& other) override;
    void OnDestroy() override;
    void HashState(engine::StateHasher& hasher) const override;

    void Teleport(engine::GameObject* object);
    void AttemptSpawn();
    void Whitelist(engine::GameObject* object) { whitelist = object; }
    bool HasWhitelistedObject() const { return whitelist.Get() != nullptr; }
    // Only the player, water, bomb crops and melons travel.
    static bool CheckGameObject(const engine::GameObject* object);
    bool GetOrange() const { return !blue_; }
    void Pop();
    void Die(bool particles);
    double GetSpawnTime() const { return spawnTime; }
    void ResetLifetimeTimer() { lifetimeTimer = lifetime; }
    bool GetDead() const { return dead_; }

    static void Describe(engine::TypeBuilder<TeleporterCropController>& t) {
        t.Field("orangeSprite", &TeleporterCropController::orangeSprite)
            .Field("blueSprite", &TeleporterCropController::blueSprite)
            .Field("orangeColor", &TeleporterCropController::orangeColor)
            .Field("blueColor", &TeleporterCropController::blueColor)
            .Field("minDistance", &TeleporterCropController::minDistance)
            .Field("lifetime", &TeleporterCropController::lifetime)
            .Field("spinSpeed", &TeleporterCropController::spinSpeed)
            .Field("popTime", &TeleporterCropController::popTime)
            .Field("popEase", &TeleporterCropController::popEase)
            .Field("popStartSize", &TeleporterCropController::popStartSize)
            .Field("teleportAudio", &TeleporterCropController::teleportAudio)
            .Field("energyParticleSystem", &TeleporterCropController::energyParticleSystem)
            .Field("deathParticlesPrefab", &TeleporterCropController::deathParticlesPrefab)
            .Field("cooldownDelay", &TeleporterCropController::cooldownDelay)
            .Method("Pop", &TeleporterCropController::Pop);
    }

private:
    static engine::GameObject* Traveller(engine::physics::Collider& other);
    bool blue_ = false;
    bool dead_ = false;
    bool ratioWarned_ = false;
};

}  // namespace player::crops
