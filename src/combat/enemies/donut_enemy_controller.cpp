/*
 * Keeps a list of display sprinkles under a spinning root and uses it as the ammunition count.
 * AttackShoot refills an empty list or spends its first entry, and UpdateDisplayRotations then
 * spreads out what is left. The display sprinkle is never the shot itself: Fire creates a separate
 * projectile, copies the sprite to it and destroys the display.
 */
#include "combat/enemies/donut_enemy_controller.h"

#include "combat/hazards/projectile_controller.h"
#include "engine/time/time.h"

namespace combat::enemies {

SPROUT_REGISTER_COMPONENT(DonutEnemyController, WalkerEnemyBase)

void DonutEnemyController::Update() {
    WalkerEnemyBase::Update();
    if (engine::GameObject* root = sprinklesRoot.Get()) {
        engine::Vec3 e = root->transform().LocalEulerAngles();
        // Scaled by frame time: at 32 degrees per second a 0.5 s frame turns the ring by 16
        // degrees.
        root->transform().SetLocalEulerAngles({e.x, e.y, e.z + spinSpeed * engine::Time::deltaTime()});
    }
}

void DonutEnemyController::AttackShoot() {
    // Drops references to sprinkles that are already destroyed, so that Fire can use the front
    // entry without a null check.
    std::erase_if(displaySprinkles, [](const engine::Ref<DonutDisplaySprinkleController>& s) { return !s; });
    if (displaySprinkles.empty())
        Reload();
    else
        Fire();
    // Reloading costs a cooldown too, so a full ring and its first shot take two attacks.
    Cooldown();
}

void DonutEnemyController::Reload() {
    engine::GameObject* root = sprinklesRoot.Get();
    if (!root || !displaySprinklePrefab) return;
    auto* feedback = GetDynamicSpriteController();
    for (int i = 0; i < ammo; ++i) {
        engine::GameObject* made = engine::Instantiate(displaySprinklePrefab, root);
        auto* sprinkle = made ? made->GetComponent<DonutDisplaySprinkleController>() : nullptr;
        if (!sprinkle) continue;
        displaySprinkles.emplace_back(sprinkle);
        // Adds the sprinkle to the donut's sprite feedback; Fire takes it out again before
        // destroying it.
        if (feedback) feedback->AddExtraSpriteRenderer(sprinkle->spriteRenderer.Get());
    }
    // New sprinkles snap to their places, while after a shot the remaining ones turn there over
    // time.
    UpdateDisplayRotations(true);
}

void DonutEnemyController::Fire() {
    if (!shootAudio.IsEmpty(false)) shootAudio.Play();
    DonutDisplaySprinkleController* first = displaySprinkles.front().Get();
    if (engine::GameObject* root = sprinklesRoot.Get(); root && actualSprinklePrefab) {
        // Placed under the donut's parent, not the ring, so the shot does not turn with the
        // spinning root.
        engine::GameObject* shot =
            engine::Instantiate(actualSprinklePrefab, root->transform().Position(), {}, gameObject()->parent());
        if (shot) {
            shot->transform().SetLocalScale({1, 1, 1});
            auto* projectile = shot->GetComponent<hazards::ProjectileController>();
            if (projectile) {
                if (const life::LifeBase* player = GetPlayerController()) projectile->AimAtPlayer(player->gameObject());
                // The shot takes the look of the sprinkle it replaces, so this must come before
                // the display is destroyed.
                if (auto* sprite = projectile->GetSpriteRenderer()) sprite->sprite = first->GetSprite();
            }
            SetupEliteProjectile(shot);
        }
    }
    if (auto* feedback = GetDynamicSpriteController()) feedback->RemoveExtraSpriteRenderer(first->spriteRenderer.Get());
    // The local pointer keeps the sprinkle reachable for Destroy after its list entry is gone.
    displaySprinkles.erase(displaySprinkles.begin());
    engine::GameObject::Destroy(first->gameObject());
    UpdateDisplayRotations(false);
}

void DonutEnemyController::UpdateDisplayRotations(bool instant) {
    // Four sprinkles sit at 0, 90, 180 and 270 degrees; after one shot the other three move to 0,
    // 120 and 240. With an empty list the loop never runs, so there is no division by zero.
    const float count = static_cast<float>(displaySprinkles.size());
    for (size_t i = 0; i < displaySprinkles.size(); ++i)
        if (DonutDisplaySprinkleController* s = displaySprinkles[i].Get())
            s->SetRotationAmount(360.0f / count * static_cast<float>(i), instant);
}

}  // namespace combat::enemies
