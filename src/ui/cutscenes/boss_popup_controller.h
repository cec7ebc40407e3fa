#pragma once
// BossPopupController: the boss's name card. It slides in from the left with
// the light beam widening behind the portrait, pans slowly while it is read,
// slides out to the right and destroys itself; it takes no input. Setting it
// up raises the boss's OnBossPopupSlideChange (the boss starts its music
// there). Unscaled time throughout.
#include <string>

#include "core/popups/popup_base.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::render {
struct Sprite;
}  // namespace engine::render
namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui
namespace combat::life {
class EnemyBase;
class RadioactiveAuraController;
}  // namespace combat::life

namespace ui::cutscenes {

class BossPopupController : public core::popups::PopupBase {
    SPROUT_COMPONENT(BossPopupController)
public:
    enum class Phase { Waiting, Appearing, Panning, Disappearing, Gone };

    // --- settings ---
    float appearTime = 0.5f;
    engine::tween::Ease appearEase = engine::tween::Ease::OutCubic;
    float panTime = 2;
    engine::tween::Ease panEase = engine::tween::Ease::Linear;
    float disappearTime = 0.5f;
    engine::tween::Ease disappearEase = engine::tween::Ease::InCubic;
    float panPortraitOffset = 32;
    float panContentOffset = 32;
    float laserScaleAmp = 0.25f;
    float laserScaleFreq = 8;
    float portraitSlideMultiplier = 0.25f;
    float contentSlideMultiplier = 0.25f;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> descriptionText;
    engine::Ref<engine::ui::Image> portraitImage;
    engine::Ref<engine::ui::RectTransform> laserRectTransform;
    engine::Ref<engine::ui::RectTransform> bossRectTransform;
    engine::Ref<engine::ui::RectTransform> contentRectTransform;
    engine::Ref<combat::life::RadioactiveAuraController> radioactiveAuraController;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    // --- state ---
    float laserScale = 0;

    void Awake() override;
    void Update() override;

    void Setup(const std::string& name, const std::string& description, const engine::render::Sprite* portrait,
               combat::life::EnemyBase* enemyBase);
    Phase GetPhase() const { return phase_; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<BossPopupController>& t);

private:
    void Appear();
    void Pan();
    void Disappear();

    Phase phase_ = Phase::Waiting;
};

}  // namespace ui::cutscenes
