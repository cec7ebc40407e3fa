/*
 * Plays the two-part logo intro as a chain. Awake puts both parts in their hidden starting state
 * and remembers where the icon belongs, Update counts down and fires once, IconStep starts the
 * icon's fade and growth, and the end of that growth starts TextStep. The two steps share
 * iconVerticalOffset and the icon's sound instance, which the first step starts and the second
 * stops.
 */
#include "core/startup/company_logo_controller.h"

#include "core/seams/core_maps.h"
#include "engine/object/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"

namespace core::startup {

SPROUT_REGISTER_COMPONENT(CompanyLogoController, engine::Component)

using engine::tween::Tween;

namespace {
engine::ui::RectTransform* RectOf(engine::GameObject* go) {
    return go ? go->GetComponent<engine::ui::RectTransform>() : nullptr;
}
}  // namespace

void CompanyLogoController::Describe(engine::TypeBuilder<CompanyLogoController>& t) {
    t.Field("openEase", &CompanyLogoController::openEase)
        .Field("fadeEase", &CompanyLogoController::fadeEase)
        .Field("animTime", &CompanyLogoController::animTime)
        .Field("startingScale", &CompanyLogoController::startingScale)
        .Field("delayTime", &CompanyLogoController::delayTime)
        .Field("iconAudio", &CompanyLogoController::iconAudio)
        .Field("textAudio", &CompanyLogoController::textAudio)
        .Field("iconRectTransform", &CompanyLogoController::iconRectTransform)
        .Field("textRectTransform", &CompanyLogoController::textRectTransform)
        .Field("iconCanvasGroup", &CompanyLogoController::iconCanvasGroup)
        .Field("textCanvasGroup", &CompanyLogoController::textCanvasGroup);
}

void CompanyLogoController::Awake() {
    if (auto* icon = iconRectTransform.Get()) icon->transform().SetLocalScale(startingScale);
    if (auto* text = textRectTransform.Get()) text->transform().SetLocalScale(startingScale);
    // The laid-out height has to be read before the position is zeroed. With y = 120 the icon
    // starts at anchored (0, 0), and TextStep later slides it to (0, 120).
    if (auto* rect = RectOf(iconRectTransform.Get())) {
        iconVerticalOffset = rect->AnchoredPosition().y;
        rect->SetAnchoredPosition({0, 0});
    }
    if (auto* group = iconCanvasGroup.Get()) group->alpha = 0;
    if (auto* group = textCanvasGroup.Get()) group->alpha = 0;
}

void CompanyLogoController::Update() {
    // Setting opening makes the intro run once; until then delayTime itself is the countdown. From
    // 0.5 with frames of 0.2 it goes 0.3, 0.1, -0.1, so the third frame opens.
    if (opening || seams::IsSceneLoading()) return;
    delayTime -= engine::Time::deltaTime();
    if (delayTime > 0) return;
    opening = true;
    IconStep();
}

void CompanyLogoController::IconStep() {
    if (auto* group = iconCanvasGroup.Get())
        Tween::To(group, &engine::ui::CanvasGroup::alpha, 1.0f, animTime).SetEase(fadeEase);
    iconAudio.PlayInstance();
    // The text waits for the end of the growth. Without an icon no tween would ever complete, so
    // the text step runs at once.
    if (auto* icon = iconRectTransform.Get())
        Tween::Scale(icon->transform(), engine::Vec3{1, 1, 1}, animTime).SetEase(openEase).OnComplete([this] { TextStep(); });
    else
        TextStep();
}

void CompanyLogoController::TextStep() {
    if (auto* rect = RectOf(iconRectTransform.Get())) {
        // The tween's callbacks hold a Ref rather than the raw pointer, so they do nothing once
        // the rect is gone.
        engine::Ref<engine::ui::RectTransform> r(rect);
        Tween::To(
            rect->gameObject(), [r] { return r.Get() ? r.Get()->AnchoredPosition() : engine::Vec2{}; },
            [r](engine::Vec2 v) {
                if (auto* p = r.Get()) p->SetAnchoredPosition(v);
            },
            engine::Vec2{0, iconVerticalOffset}, animTime)
            .SetEase(openEase);
    }
    if (auto* text = textRectTransform.Get())
        Tween::Scale(text->transform(), engine::Vec3{1, 1, 1}, animTime).SetEase(openEase);
    if (auto* group = textCanvasGroup.Get())
        Tween::To(group, &engine::ui::CanvasGroup::alpha, 1.0f, animTime).SetEase(fadeEase);
    iconAudio.StopInstance();
    textAudio.Play();
}

// Covers a scene left before TextStep, which otherwise stops the icon's sound.
void CompanyLogoController::OnDestroy() { iconAudio.StopInstance(); }

}  // namespace core::startup
