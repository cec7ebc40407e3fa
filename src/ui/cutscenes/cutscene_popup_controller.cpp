/*
 * Steps through a cutscene's frames with a single countdown. Setup stores the cutscene and boss
 * and calls ShowFrame, which dresses the pictures, starts their tweens and sets frameTimer; Update
 * counts it down, starts the fade to black near the end and calls ShowFrame again at zero. When no
 * frame is left, ShowFrame calls End, which closes the popup and opens the boss card. The tweens
 * only draw: it is frameTimer, not their completion, that moves the story on.
 */
#include "ui/cutscenes/cutscene_popup_controller.h"

#include "combat/life/enemy_base.h"
#include "core/seams/core_maps.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/cutscenes/cutscene_popup_opener.h"
#include "ui/messages/pop_in.h"

namespace ui::cutscenes {

SPROUT_REGISTER_COMPONENT(CutscenePopupController, core::popups::PopupBase)

void CutscenePopupController::Describe(engine::TypeBuilder<CutscenePopupController>& t) {
    t.Field("frameTime", &CutscenePopupController::frameTime)
        .Field("fadeTime", &CutscenePopupController::fadeTime)
        .Field("fadeOutEase", &CutscenePopupController::fadeOutEase)
        .Field("fadeInEase", &CutscenePopupController::fadeInEase)
        .Field("effectEase", &CutscenePopupController::effectEase)
        .Field("effectSlideOffsets", &CutscenePopupController::effectSlideOffsets)
        .Field("effectGrowShrinkSize", &CutscenePopupController::effectGrowShrinkSize)
        .Field("friedStrength", &CutscenePopupController::friedStrength)
        .Field("friedVibrato", &CutscenePopupController::friedVibrato)
        .Field("friedRandomness", &CutscenePopupController::friedRandomness)
        .Field("backgroundImage", &CutscenePopupController::backgroundImage)
        .Field("foregroundImage", &CutscenePopupController::foregroundImage)
        .Field("fadeCanvasGroup", &CutscenePopupController::fadeCanvasGroup)
        .Field("subtitleText", &CutscenePopupController::subtitleText)
        .Field("bossPopupPrefab", &CutscenePopupController::bossPopupPrefab);
}

namespace {
using engine::tween::Tween;

// Summed frame steps fall a hair short of a whole second count; without
// this slack a 2.5 s frame would last one display frame longer.
constexpr float kTimeSlack = 1e-4f;

// Tweens of a picture target its object, so that one Kill completes them all.
Tween MoveAnchored(engine::GameObject* go, engine::ui::RectTransform* rect, engine::Vec2 to, float time) {
    return Tween::To(
        go, [rect] { return rect->AnchoredPosition(); }, [rect](engine::Vec2 v) { rect->SetAnchoredPosition(v); }, to,
        time);
}
}  // namespace

void CutscenePopupController::Awake() {
    // Black until the first frame comes out of it.
    if (auto* cover = fadeCanvasGroup.Get()) cover->alpha = 1;
    if (auto* text = subtitleText.Get()) text->SetText("");
    // A language change in the middle of a frame translates the shown subtitle again at once,
    // without waiting for the next frame.
    language_ = engine::i18n::LanguageSubscription(engine::i18n::Localization::Main(),
                                                   [this](const std::string&) { RefreshSubtitle(); });
}

void CutscenePopupController::OnDestroy() {
    // The callback holds this, so it has to be dropped before the object goes away.
    language_.Reset();
    PopupBase::OnDestroy();
}

void CutscenePopupController::Setup(const Cutscene* shown, combat::life::EnemyBase* boss) {
    // The boss is stored before anything else, because End reads it and may run within this very
    // call.
    bossEnemyBase = boss;
    cutscene = shown;
    currentFrame = 0;
    if (!cutscene) {
        End();
        return;
    }
    cutscene->Audio.Play();
    ShowFrame();
}

void CutscenePopupController::ShowFrame() {
    if (ended_) return;
    // currentFrame already points past the frame shown last, so a cutscene of three frames ends on
    // the fourth call, when currentFrame is 3.
    if (!cutscene || currentFrame >= cutscene->Frames.size()) {
        End();
        return;
    }
    const Cutscene::Frame& frame = cutscene->Frames[currentFrame];
    // Arms the fade back to black for this frame; Update clears the flag when it starts that fade.
    hidden = true;
    if (auto* cover = fadeCanvasGroup.Get()) ui::messages::FadeGroup(*cover, 0, fadeTime, fadeInEase).From(1.0f);
    // Points into the cutscene's own data, which must therefore outlive its use here. Null stands
    // for no subtitle and makes RefreshSubtitle clear the text left by the previous frame.
    subtitleTerm_ = frame.SubtitleTerm.empty() ? nullptr : &frame.SubtitleTerm;
    RefreshSubtitle();
    ShowPicture(backgroundImage.Get(), frame.Background, frame.BackgroundEffect);
    ShowPicture(foregroundImage.Get(), frame.Foreground, frame.ForegroundEffect);
    frameTimer = frameTime;
    ++currentFrame;
}

void CutscenePopupController::RefreshSubtitle() {
    auto* text = subtitleText.Get();
    if (!text) return;
    text->SetText(subtitleTerm_ ? engine::i18n::Localization::Main().Translate(*subtitleTerm_) : std::string());
}

void CutscenePopupController::ShowPicture(engine::ui::Image* image, const engine::render::Sprite* sprite,
                                          FrameEffect effect) {
    if (!image) return;
    image->SetSprite(sprite ? sprite->name : std::string());
    image->SetEnabled(sprite != nullptr);
    engine::GameObject* go = image->gameObject();
    // The previous frame's tweens are completed before position and scale are reset. In the
    // opposite order, completing them would put the old end values back.
    engine::tween::Kill(go, true);
    engine::ui::RectTransform* rect = engine::ui::RectOf(go);
    if (rect) rect->SetAnchoredPosition({0, 0});
    go->transform().SetLocalScale({1, 1, 1});

    const engine::Vec2 offset = effectSlideOffsets;
    // A slide starts displaced and ends at the centre: SlideRight with an x offset of 50 goes from
    // -50 to 0. It lasts frameTime, as long as the frame itself.
    auto slideFrom = [&](engine::Vec2 start) {
        if (!rect) return;
        rect->SetAnchoredPosition(start);
        MoveAnchored(go, rect, {0, 0}, frameTime).SetEase(effectEase).SetUpdate(engine::tween::Unscaled);
    };
    auto grow = [&] {
        Tween::Scale(go->transform(), effectGrowShrinkSize, frameTime).SetEase(effectEase).SetUpdate(engine::tween::Unscaled);
    };
    switch (effect) {
        case FrameEffect::None: break;
        case FrameEffect::SlideRight: slideFrom({-offset.x, 0}); break;
        case FrameEffect::SlideLeft: slideFrom({offset.x, 0}); break;
        case FrameEffect::SlideUp: slideFrom({0, -offset.y}); break;
        case FrameEffect::SlideDown: slideFrom({0, offset.y}); break;
        case FrameEffect::Grow: grow(); break;
        case FrameEffect::Shrink:
            // The reverse of grow: the picture is set to the large size at once and eases back to
            // 1.
            go->transform().SetLocalScale(effectGrowShrinkSize);
            Tween::Scale(go->transform(), engine::Vec3{1, 1, 1}, frameTime).SetEase(effectEase).SetUpdate(engine::tween::Unscaled);
            break;
        case FrameEffect::Fried:
            // Shaking moves the position and growing changes the scale, so the two run side by
            // side without fighting over a value.
            if (rect)
                Tween::Shake(
                    go, [rect] { return rect->AnchoredPosition(); }, [rect](engine::Vec2 v) { rect->SetAnchoredPosition(v); },
                    frameTime, {friedStrength, friedStrength, 0}, friedVibrato, friedRandomness, false, false)
                    .SetUpdate(engine::tween::Unscaled);
            grow();
            break;
    }
}

void CutscenePopupController::Update() {
    // A timer at zero means that no frame is running, as before Setup. While a scene loads the
    // countdown stops and resumes where it was.
    if (ended_ || frameTimer <= 0 || core::seams::IsSceneLoading()) return;
    frameTimer -= engine::Time::unscaledDeltaTime();
    // With frameTime 2.5 and fadeTime 1, the frame comes out of black until 1 s, stands clear
    // until 1.5 s, then fades back until 2.5 s. Clearing hidden makes this fade start once per
    // frame.
    if (hidden && frameTimer <= fadeTime + kTimeSlack) {
        hidden = false;
        if (auto* cover = fadeCanvasGroup.Get()) ui::messages::FadeGroup(*cover, 1, fadeTime, fadeOutEase).From(0.0f);
    }
    if (frameTimer <= kTimeSlack) {
        // Any overrun is dropped, not taken off the next frame, as ShowFrame sets the full
        // frameTime again. If no frame follows, the timer stays at zero.
        frameTimer = 0;
        ShowFrame();
    }
}

void CutscenePopupController::End() {
    if (ended_) return;
    ended_ = true;
    frameTimer = 0;
    // The order matters: the boss is fetched first, then this popup is ended, because
    // OpenBossPopup opens nothing while the game still has a current popup. With no boss the story
    // simply closes.
    combat::life::EnemyBase* boss = bossEnemyBase.Get();
    ui::messages::EndPopup(this);
    if (boss)
        CutscenePopupOpener::OpenBossPopup(bossPopupPrefab, boss, boss->GetName(), boss->GetDescription(),
                                           boss->GetPortraitSprite());
}

void CutscenePopupController::HashState(engine::StateHasher& hasher) const {
    hasher.AddFloat(frameTimer);
    hasher.AddU64(currentFrame);
    hasher.AddBool(hidden);
    hasher.AddBool(ended_);
}

}  // namespace ui::cutscenes
