/*
 * Runs a boss's death burst as a chain of timed steps. Setup resets the visuals and calls Next,
 * and each step arranges the following call of Next through a tween's completion or a timer, until
 * Finish either destroys the boss or hands control back to it. Meanwhile Update reads the glow's
 * alpha, which the steps raise and the final fade lowers, to drive the spin and the camera shake.
 * The boss is held through handles that are checked at each use, because it may vanish during the
 * burst.
 */
#include "combat/bosses/boss_explosion_controller.h"

#include "audio/fmod/fmod_manager.h"
#include "combat/hazards/hazard_hits.h"
#include "combat/life/enemy_base.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "player/progress/dynamic_sprite_controller.h"

namespace combat::bosses {

using engine::tween::Tween;

SPROUT_REGISTER_COMPONENT(BossExplosionController, engine::Component)

void BossExplosionController::Describe(engine::TypeBuilder<BossExplosionController>& t) {
    t.Field("spinningSpeed", &BossExplosionController::spinningSpeed)
        .Field("rayEase", &BossExplosionController::rayEase)
        .Field("rayTime", &BossExplosionController::rayTime)
        .Field("shake", &BossExplosionController::shake)
        .Field("fadeEase", &BossExplosionController::fadeEase)
        .Field("fadeTime", &BossExplosionController::fadeTime)
        .Field("deathCryTime", &BossExplosionController::deathCryTime)
        .Field("explosionFinalAudio", &BossExplosionController::explosionFinalAudio)
        .Field("explosionEnergyAudio", &BossExplosionController::explosionEnergyAudio)
        .Field("explosionBurstAudio", &BossExplosionController::explosionBurstAudio)
        .Field("rayTransforms", &BossExplosionController::rayTransforms)
        .Field("spriteRenderer", &BossExplosionController::spriteRenderer)
        .Field("fillColor", &BossExplosionController::fillColor)
        .Method("Hide", &BossExplosionController::Hide)
        .Method("Next", &BossExplosionController::Next)
        .Method("End", &BossExplosionController::End);
}

void BossExplosionController::Setup(life::EnemyBase* boss, engine::Vec3 at, const audio::fmod::FMODAudio& deathCry,
                                    bool isFakeout) {
    targetObject = boss ? boss->gameObject() : nullptr;
    enemyBase = boss;
    offset = at;
    deathCryAudio = deathCry;
    fakeout = isFakeout;
    // Hide has to run before Next: it takes over the glow's colour with zero alpha, and Next then
    // changes only the alpha.
    Hide();
    Next();
    explosionEnergyAudio.PlayInstance();
}

void BossExplosionController::Hide() {
    // A ray is hidden by a zero X scale, the same axis that Next grows to 1.
    for (const auto& ray : rayTransforms)
        if (engine::GameObject* r = ray.Get()) r->transform().SetLocalScale({0, 1, 1});
    if (auto* glow = spriteRenderer.Get()) {
        fillColor = glow->color;
        fillColor.a = 0;
        glow->color = fillColor;
    }
}

// One step of the chain. With four rays, a rayTime of 0.25 and a deathCryTime of 0.5, rays start
// at 0, 0.25, 0.5 and 0.75 s, the cry comes at 1 s and Finish at 1.5 s. Without a cry, Finish
// comes at 1 s.
void BossExplosionController::Next() {
    // A timer or an outside call that arrives after Finish must not drop loot or start the fade
    // again.
    if (finished_) return;
    const int rays = static_cast<int>(rayTransforms.size());
    if (currentRay < rays) {
        if (engine::GameObject* ray = rayTransforms[static_cast<size_t>(currentRay)].Get())
            Tween::ScaleX(ray->transform(), 1, rayTime).SetEase(rayEase).OnComplete([this] { Next(); });
        else
            Invoke([this] { Next(); }, rayTime, "Next");  // a missing ray keeps the beat
        // The glow's target rises by equal parts: with four rays it is 0.25, 0.5, 0.75 and then 1.
        fillColor.a = static_cast<float>(currentRay + 1) / static_cast<float>(rays);
        if (auto* glow = spriteRenderer.Get()) {
            // Two tweens on the same colour would overwrite each other, so the former one ends
            // first.
            colorTween_.Kill();
            colorTween_ = Tween::To(glow, &engine::render::SpriteRenderer::color, fillColor, rayTime).SetEase(rayEase);
        }
        ++currentRay;
        explosionBurstAudio.Play();
        return;
    }
    // The cried flag lets the cry take up one step only; the next call falls through to Finish.
    if (!cried && !deathCryAudio.IsEmpty(false)) {
        deathCryAudio.Play();
        cried = true;
        Invoke([this] { Next(); }, deathCryTime, "Next");
        return;
    }
    Finish();
}

void BossExplosionController::Finish() {
    finished_ = true;
    for (const auto& ray : rayTransforms)
        if (engine::GameObject* r = ray.Get()) r->transform().SetLocalScale({0, 1, 1});
    if (audio::fmod::FMODManager* fmod = audio::fmod::FMODManager::Instance()) fmod->StopMusic(true);
    explosionEnergyAudio.StopInstance();
    life::EnemyBase* boss = enemyBase.Get();
    if (fakeout) {
        // A fake-out ends here: no loot, no final blast and no fade, and the boss object stays.
        if (boss) boss->BossDeathFakeout();
        End();
        return;
    }
    // Loot comes from the boss component, so it is dropped before the boss object is destroyed.
    // BossSpawnerController takes the loss of that object as the win.
    if (boss) boss->DropLoot();
    if (engine::GameObject* target = targetObject.Get()) engine::GameObject::Destroy(target);
    explosionFinalAudio.Play();
    colorTween_.Kill();
    auto* glow = spriteRenderer.Get();
    // Normally the end of the fade calls End. With no glow or no fade time there is no such
    // callback, so the burst is removed at once.
    if (!glow || fadeTime <= 0) {
        End();
        return;
    }
    engine::Color faded = glow->color;
    faded.a = 0;
    colorTween_ = Tween::To(glow, &engine::render::SpriteRenderer::color, faded, fadeTime)
                      .SetEase(fadeEase)
                      .OnComplete([this] { End(); });
}

void BossExplosionController::Update() {
    const auto* glow = spriteRenderer.Get();
    // Alpha scales both effects: at 0.5 the default 90 degrees per second become 45 and the shake
    // 0.125. Without a glow neither happens.
    const float alpha = glow ? glow->color.a : 0.0f;
    engine::Vec3 euler = transform().LocalEulerAngles();
    euler.z += engine::Time::deltaTime() * spinningSpeed * alpha;
    transform().SetLocalEulerAngles(euler);
    hazards::ShakeCamera(alpha * shake);
    // Follows the boss and flashes it while it lives; once it is being destroyed, the burst stays
    // at the last position.
    if (engine::GameObject* target = targetObject.Get(); target && !target->IsDestroying()) {
        transform().SetPosition(target->transform().Position() + offset);
        if (life::EnemyBase* boss = enemyBase.Get())
            if (auto* feedback = boss->GetDynamicSpriteController()) feedback->Flash();
    }
    if (life::LifeBase* player = hazards::ConnectedPlayer(); player && player->GetDead())
        explosionEnergyAudio.StopInstance();
}

void BossExplosionController::End() { engine::GameObject::Destroy(gameObject()); }

// Covers a burst that is removed before Finish, whose energy sound would otherwise be left without
// an owner to stop it.
void BossExplosionController::OnDestroy() { explosionEnergyAudio.StopInstance(); }

void BossExplosionController::HashState(engine::StateHasher& hasher) const {
    hasher.AddInt(currentRay);
    // One bit for each flag: a finished real death with a cry gives 1 + 4 = 5.
    hasher.AddInt((cried ? 1 : 0) | (fakeout ? 2 : 0) | (finished_ ? 4 : 0));
}

}  // namespace combat::bosses
