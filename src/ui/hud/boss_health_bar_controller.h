#pragma once
// BossHealthBarController: the boss's health bar. A boss connects itself when
// its fight begins; while it lives the bar is open and its fill follows the
// boss's health out of its starting health. When the boss is gone the bar
// closes once: at once when no boss was ever connected (the scene's start),
// else with its closing fade on unscaled time. A second boss reopens it.
#include "core/seams/ui_hud.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class CanvasGroup;
class Image;
}  // namespace engine::ui

namespace ui::hud {

class BossHealthBarController : public engine::Component, public core::seams::BossHealthBar {
    SPROUT_COMPONENT(BossHealthBarController)
public:
    float updateHealthTime = 0.125f;
    engine::tween::Ease updateHealthEase = engine::tween::Ease::OutQuad;
    engine::Ref<engine::ui::Image> fillMaskImage;
    engine::Ref<engine::ui::Image> patternImage;
    // The panel: shown and hidden through its canvas group.
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    float closeTime = 0.5f;
    engine::tween::Ease closeEase = engine::tween::Ease::InQuad;
    engine::Ref<combat::life::EnemyBase> bossEnemyBase;
    float lastFillAmount = -1;
    bool bossExisted = false;
    bool closed = true;

    void Awake() override;
    void Update() override;
    void ConnectBoss(combat::life::EnemyBase* boss) override;
    combat::life::EnemyBase* GetBoss() const override;
    bool IsOpen() const { return !closed; }

    // Current health out of the starting health; 0 when that is 0 or less (logged once).
    float FillFor(int current, int starting);

    static void Describe(engine::TypeBuilder<BossHealthBarController>& t);

private:
    void Open();
    void Close(bool instant);
    bool logged_ = false;
};

}  // namespace ui::hud
