/*
 * Shows a boss's health as a partly filled image that appears and fades by itself. ConnectBoss
 * only stores the boss and its pattern; Update does the rest by polling, opening the bar when a
 * boss is there, tweening the fill when health changes and closing it once the boss is gone or at
 * zero.
 */
#include "ui/hud/boss_health_bar_controller.h"

#include "combat/life/enemy_base.h"
#include "core/hub/game_manager.h"
#include "engine/render/sprite.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "ui/hud/hud_ratio.h"

namespace ui::hud {

SPROUT_REGISTER_COMPONENT(BossHealthBarController, engine::Component)

using engine::tween::Tween;

void BossHealthBarController::Describe(engine::TypeBuilder<BossHealthBarController>& t) {
    t.Field("updateHealthTime", &BossHealthBarController::updateHealthTime)
        .Field("updateHealthEase", &BossHealthBarController::updateHealthEase)
        .Field("fillMaskImage", &BossHealthBarController::fillMaskImage)
        .Field("patternImage", &BossHealthBarController::patternImage)
        .Field("canvasGroup", &BossHealthBarController::canvasGroup)
        .Field("closeTime", &BossHealthBarController::closeTime)
        .Field("closeEase", &BossHealthBarController::closeEase);
}

void BossHealthBarController::Awake() {
    // Drawn part way (scene data cannot name an image's kind: "type" is the component's).
    if (auto* mask = fillMaskImage.Get()) mask->type = engine::ui::ImageType::Filled;
    closed = false;
    // Hides the bar at once and leaves closed true, which is what makes Update open it for the
    // first boss.
    Close(true);
    if (auto* gm = core::hub::GameManager::Instance()) gm->ConnectBossHealthBar(this);
    else core::base::Seam<core::seams::BossHealthBar>::Connect(this);
}

// Null detaches the boss but leaves bossExisted as it was, so a bar that was in use still fades
// out.
void BossHealthBarController::ConnectBoss(combat::life::EnemyBase* boss) {
    bossEnemyBase = boss;
    if (!boss) return;
    if (auto* pattern = patternImage.Get()) {
        const engine::render::Sprite* s = boss->GetPatternSprite();
        pattern->SetSprite(s ? s->name : std::string());
    }
    bossExisted = true;
}

combat::life::EnemyBase* BossHealthBarController::GetBoss() const { return bossEnemyBase.Get(); }

float BossHealthBarController::FillFor(int current, int starting) {
    return SafeRatio(static_cast<float>(current), static_cast<float>(starting), "a boss's starting health", logged_);
}

void BossHealthBarController::Open() {
    if (auto* group = canvasGroup.Get()) {
        // Stops a fade-out that is still running, which would otherwise pull the alpha back to 0.
        engine::tween::Kill(group);
        group->alpha = 1;
    }
}

void BossHealthBarController::Close(bool instant) {
    closed = true;
    auto* group = canvasGroup.Get();
    if (!group) return;
    engine::tween::Kill(group);
    // A closeTime of zero or less also hides the bar at once.
    if (instant || !(closeTime > 0))
        group->alpha = 0;
    else
        Tween::To(group, &engine::ui::CanvasGroup::alpha, 0.0f, closeTime).SetEase(closeEase).SetUpdate(engine::tween::Unscaled);
}

void BossHealthBarController::Update() {
    combat::life::EnemyBase* boss = bossEnemyBase.Get();
    if (!boss) {
        // The closed flag makes this happen once per boss, not every frame.
        if (!closed) Close(!bossExisted);
        return;
    }
    if (closed) {
        closed = false;
        // No living boss has a fill of -1, so the comparison below fails and the first fill is
        // always applied.
        lastFillAmount = -1;
        Open();
    }
    const float fill = FillFor(boss->GetCurrentHealth(), boss->health);
    // Starts a tween only on a change; restarting it every frame would keep it from ever running
    // its course. A drop from 100 to 75 of 100 starts one tween to 0.75.
    if (fill != lastFillAmount) {
        if (auto* mask = fillMaskImage.Get()) {
            engine::tween::Kill(mask);
            Tween::To(mask, &engine::ui::Image::fillAmount, fill, updateHealthTime).SetEase(updateHealthEase);
        }
        lastFillAmount = fill;
    }
    // Letting go of the boss at zero makes the next Update take the branch above and fade the bar
    // out.
    if (fill <= 0) bossEnemyBase = nullptr;
}

}  // namespace ui::hud
