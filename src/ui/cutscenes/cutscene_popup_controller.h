#pragma once
// CutscenePopupController: plays a Cutscene frame by frame. Each frame comes
// out of black, shows its background and foreground pictures moving with
// their effects and its subtitle, and goes back to black before the next;
// after the last frame the popup closes and, when it introduced a boss,
// hands over to the boss card (bossPopupPrefab). Unscaled time throughout,
// since the popup stops game time; the story holds still while a scene loads.
#include <cstddef>
#include <string>

#include "core/popups/popup_base.h"
#include "engine/i18n/localization.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"
#include "player/progress/cutscene.h"

namespace engine {
class Template;
}  // namespace engine
namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui
namespace combat::life {
class EnemyBase;
}  // namespace combat::life

namespace ui::cutscenes {

using player::progress::Cutscene;
using player::progress::FrameEffect;

class CutscenePopupController : public core::popups::PopupBase {
    SPROUT_COMPONENT(CutscenePopupController)
public:
    // --- settings ---
    float frameTime = 2.5f;  // each frame, and its effect
    float fadeTime = 1;      // from and to black at each frame
    engine::tween::Ease fadeOutEase = engine::tween::Ease::InQuad;
    engine::tween::Ease fadeInEase = engine::tween::Ease::OutQuad;
    engine::tween::Ease effectEase = engine::tween::Ease::Linear;
    engine::Vec2 effectSlideOffsets{0, 0};
    engine::Vec3 effectGrowShrinkSize{1, 1, 1};
    float friedStrength = 100;
    int friedVibrato = 10;
    float friedRandomness = 90;
    engine::Ref<engine::ui::Image> backgroundImage;
    engine::Ref<engine::ui::Image> foregroundImage;
    engine::Ref<engine::ui::CanvasGroup> fadeCanvasGroup;
    engine::Ref<engine::ui::Text> subtitleText;
    const engine::Template* bossPopupPrefab = nullptr;

    // --- state ---
    const Cutscene* cutscene = nullptr;
    float frameTimer = 0;
    size_t currentFrame = 0;       // the next frame to show
    bool hidden = false;           // the frame's fade back to black is still to come
    engine::Ref<combat::life::EnemyBase> bossEnemyBase;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    // Starts `shown` (null or frameless: ends at once); `boss` gets its card afterwards.
    void Setup(const Cutscene* shown, combat::life::EnemyBase* boss);
    bool GetEnded() const { return ended_; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<CutscenePopupController>& t);

private:
    void ShowFrame();
    void ShowPicture(engine::ui::Image* image, const engine::render::Sprite* sprite, FrameEffect effect);
    void RefreshSubtitle();
    void End();

    const std::string* subtitleTerm_ = nullptr;  // the shown frame's term (owned by the asset)
    bool ended_ = false;
    engine::i18n::LanguageSubscription language_;
};

}  // namespace ui::cutscenes
