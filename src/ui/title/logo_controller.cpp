/*
 * Plays the logo's entrance and its endless sway. OnEnable picks the word pictures and calls
 * Animate, which puts the parts back to their start values and then builds one sequence that moves
 * them to their end values. Update works apart from that sequence and only turns the icon and
 * sword, so the two never write the same property. Parts that are not assigned are skipped.
 */
#include "ui/title/logo_controller.h"

#include <cmath>

#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(LogoController, engine::Component)
SPROUT_REGISTER_RECORD(LogoController::Word)

using engine::tween::Tween;

void LogoController::Describe(engine::TypeBuilder<LogoController>& t) {
    t.Field("icon", &LogoController::icon)
        .Field("sword", &LogoController::sword)
        .Field("firstWord", &LogoController::firstWord)
        .Field("secondWord", &LogoController::secondWord)
        .Field("thirdWord", &LogoController::thirdWord)
        .Field("secondWordCanvasGroup", &LogoController::secondWordCanvasGroup)
        .Field("stampCanvasGroup", &LogoController::stampCanvasGroup)
        .Field("stamp", &LogoController::stamp)
        .Field("iconSwayPeriod", &LogoController::iconSwayPeriod)
        .Field("iconSwayAmplitude", &LogoController::iconSwayAmplitude)
        .Field("swordAmplitudeMultiplier", &LogoController::swordAmplitudeMultiplier)
        .Field("firstWordSlideTime", &LogoController::firstWordSlideTime)
        .Field("firstWordSlideEase", &LogoController::firstWordSlideEase)
        .Field("firstWordEndHeight", &LogoController::firstWordEndHeight)
        .Field("secondWordFadeTime", &LogoController::secondWordFadeTime)
        .Field("secondWordFadeEase", &LogoController::secondWordFadeEase)
        .Field("stampTime", &LogoController::stampTime)
        .Field("stampEase", &LogoController::stampEase)
        .Field("stampStartScale", &LogoController::stampStartScale)
        .Field("happyIconSprite", &LogoController::happyIconSprite)
        .Field("sadIconSprite", &LogoController::sadIconSprite);
}

void LogoController::OnEnable() {
    const bool japanese = engine::i18n::Localization::Main().CurrentLanguage() == "日本語";
    for (Word* word : {&firstWord, &secondWord, &thirdWord})
        if (auto* image = word->image.Get()) image->SetSprite(japanese ? word->japaneseSprite : word->sprite);
    Animate();
}

void LogoController::Animate() {
    // Finishes a run that is still going before the start values are written, or its tweens would
    // overwrite them. The happy sprite is set after this too, so a sad one left by the earlier run
    // does not stay.
    sequence_.Complete();
    engine::ui::Image* first = firstWord.image.Get();
    engine::ui::RectTransform* firstRect = first ? first->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
    // Only the height is reset, since the slide runs from 0 up to firstWordEndHeight; x stays
    // where the layout put it.
    if (firstRect) firstRect->SetAnchoredPosition({firstRect->AnchoredPosition().x, 0});
    if (auto* group = secondWordCanvasGroup.Get()) group->alpha = 0;
    if (auto* group = stampCanvasGroup.Get()) group->alpha = 0;
    if (auto* s = stamp.Get()) s->transform().SetLocalScale(stampStartScale);
    if (auto* i = icon.Get()) i->SetSprite(happyIconSprite);

    sequence_ = engine::tween::Sequence::Create(this);
    if (firstRect) {
        // The lambdas run on later frames, when the rect may be gone, so they hold a handle and
        // check it on each call instead of keeping the raw pointer.
        engine::Ref<engine::ui::RectTransform> r(firstRect);
        const float x = firstRect->AnchoredPosition().x;
        sequence_.Append(Tween::To(
                             first->gameObject(), [r] { return r.Get() ? r.Get()->AnchoredPosition().y : 0.0f; },
                             [r, x](float y) {
                                 if (auto* p = r.Get()) p->SetAnchoredPosition({x, y});
                             },
                             firstWordEndHeight, firstWordSlideTime)
                             .SetEase(firstWordSlideEase));
    }
    if (auto* group = secondWordCanvasGroup.Get())
        sequence_.Append(Tween::To(group, &engine::ui::CanvasGroup::alpha, 1.0f, secondWordFadeTime).SetEase(secondWordFadeEase));
    // The fade takes half of stampTime, so the stamp is fully visible while it is still settling
    // into its scale.
    if (auto* group = stampCanvasGroup.Get())
        sequence_.Append(Tween::To(group, &engine::ui::CanvasGroup::alpha, 1.0f, stampTime * 0.5f).SetEase(stampEase));
    if (auto* s = stamp.Get()) {
        // The icon turns sad when the scaling ends, not when the shorter fade does. Without a
        // stamp object the icon stays happy.
        auto scale = Tween::Scale(s->transform(), engine::Vec3{1, 1, 1}, stampTime).SetEase(stampEase).OnComplete([this] {
            if (auto* i = icon.Get()) i->SetSprite(sadIconSprite);
        });
        // Join runs the scaling alongside the stamp's fade instead of after it. With the default
        // times the slide ends at 0.5 s and the second word at 1.0 s; then both stamp tweens
        // start, the fade ending at 1.25 s and the scaling at 1.5 s.
        sequence_.Join(scale);
    }
}

void LogoController::Update() {
    const float t = static_cast<float>(engine::Time::time());
    // Time is divided by the period directly, so a full swing takes 2π times iconSwayPeriod, about
    // 6.28 s for 1. With the defaults the icon swings between -5 and 5 and the sword between -7.5
    // and 7.5. A period of 0 holds both still and avoids the division.
    const float angle = iconSwayPeriod != 0 ? iconSwayAmplitude * std::sin(t / iconSwayPeriod) : 0;
    if (auto* i = icon.Get()) i->gameObject()->transform().SetLocalEulerAngles({0, 0, angle});
    if (auto* s = sword.Get()) s->transform().SetLocalEulerAngles({0, 0, angle * swordAmplitudeMultiplier});
}

}  // namespace ui::title
