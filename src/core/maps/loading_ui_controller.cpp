#include "core/maps/loading_ui.h"

#include "core/maps/loading_controller.h"
#include "engine/object/game_object.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"

namespace core::maps {

using engine::Vec2;
using engine::tween::Tween;
using engine::tween::Unscaled;

SPROUT_REGISTER_COMPONENT(LoadingUIElementController, engine::Component)
SPROUT_REGISTER_RECORD(LoadingElement)
SPROUT_REGISTER_COMPONENT(LoadingUIController, engine::Component)
SPROUT_REGISTER_COMPONENT(FadeLoadingUIElementController, LoadingUIElementController)
SPROUT_REGISTER_COMPONENT(FogLoadingUIElementController, LoadingUIElementController)
SPROUT_REGISTER_COMPONENT(NukeLoadingUIElementController, LoadingUIElementController)
SPROUT_REGISTER_COMPONENT(TrainLoadingUIElementController, LoadingUIElementController)

namespace {

Tween FadeTo(engine::ui::CanvasGroup& group, float to, float duration) {
    return Tween::To(&group, &engine::ui::CanvasGroup::alpha, to, duration).SetUpdate(Unscaled);
}

Tween SlideTo(engine::ui::RectTransform& rect, Vec2 to, float duration) {
    return Tween::To(
               &rect, [&rect] { return rect.AnchoredPosition(); }, [&rect](Vec2 v) { rect.SetAnchoredPosition(v); },
               to, duration)
        .SetUpdate(Unscaled);
}

// The canvas lays itself out late in a frame; a cover that starts in its
// scene's first frame must measure the screen now.
float Width(engine::ui::RectTransform& rect) {
    if (engine::ui::Canvas* canvas = rect.RootCanvas()) canvas->FitScreen();
    return rect.Width();
}

void StopTweens(const engine::Object* target) {
    if (target) engine::tween::Kill(target);
}

}  // namespace

// ------------------------------------------------------------------ base

void LoadingUIElementController::Describe(engine::TypeBuilder<LoadingUIElementController>& t) {
    t.Field("holdTime", &LoadingUIElementController::holdTime);
}

void LoadingUIElementController::Setup(LoadingUIController* controller) { loadingUIController = controller; }

void LoadingUIElementController::Closed() {
    if (auto* ui = loadingUIController.Get()) ui->Closed(holdTime);
}

void LoadingUIElementController::Opened() {
    if (auto* ui = loadingUIController.Get()) ui->Opened();
}

void LoadingElement::Describe(engine::TypeBuilder<LoadingElement>& t) {
    t.Field("LoadingUIElementController", &LoadingElement::element)
        .Field("LoadingScreenType", &LoadingElement::screenType);
}

// ------------------------------------------------------------------ interface

void LoadingUIController::Describe(engine::TypeBuilder<LoadingUIController>& t) {
    t.Field("loadingElements", &LoadingUIController::loadingElements)
        .Field("spinnerSpeed", &LoadingUIController::spinnerSpeed)
        .Field("loadingController", &LoadingUIController::loadingController)
        .Field("spinner", &LoadingUIController::spinner)
        .Method("Close", &LoadingUIController::Close)
        .Method("Open", &LoadingUIController::Open)
        .Method("ShowSpinner", &LoadingUIController::ShowSpinner)
        .Method("HideSpinner", &LoadingUIController::HideSpinner);
}

void LoadingUIController::Awake() {
    HideSpinner();
    for (LoadingElement& e : loadingElements)
        if (auto* element = e.element.Get()) element->gameObject()->SetActive(false);
}

void LoadingUIController::Update() {
    if (auto* s = spinner.Get()) {
        engine::Vec3 euler = s->transform().LocalEulerAngles();
        euler.z += spinnerSpeed * engine::Time::deltaTime();
        s->transform().SetLocalEulerAngles(euler);
    }
}

LoadingUIElementController* LoadingUIController::Element() {
    auto* controller = loadingController.Get();
    if (!controller) return nullptr;
    for (LoadingElement& e : loadingElements)
        if (e.screenType == controller->GetLoadingScreenType()) return e.element.Get();
    return nullptr;
}

void LoadingUIController::Close(bool instant) {
    LoadingUIElementController* element = Element();
    if (!element) {
        // No element of this kind: the screen counts as covered at once, so
        // the change still goes through.
        Closed(0);
        return;
    }
    element->gameObject()->SetActive(true);
    element->Setup(this);
    element->Close(instant);
}

void LoadingUIController::Closed(float holdTime) {
    auto* controller = loadingController.Get();
    if (!controller) return;
    controller->Closed(holdTime);
    if (controller->GetSpinner()) ShowSpinner();
}

void LoadingUIController::Open() {
    HideSpinner();
    LoadingUIElementController* element = Element();
    if (!element) {
        Opened();
        return;
    }
    element->gameObject()->SetActive(true);
    element->Setup(this);
    element->Open();
}

void LoadingUIController::Opened() {
    if (auto* controller = loadingController.Get()) controller->Opened();
}

void LoadingUIController::ShowSpinner() {
    if (auto* s = spinner.Get()) s->gameObject()->SetActive(true);
}

void LoadingUIController::HideSpinner() {
    if (auto* s = spinner.Get()) s->gameObject()->SetActive(false);
}

// ------------------------------------------------------------------ fade

void FadeLoadingUIElementController::Describe(engine::TypeBuilder<FadeLoadingUIElementController>& t) {
    t.Field("easeTime", &FadeLoadingUIElementController::easeTime)
        .Field("easeIn", &FadeLoadingUIElementController::easeIn)
        .Field("easeOut", &FadeLoadingUIElementController::easeOut)
        .Field("canvasGroup", &FadeLoadingUIElementController::canvasGroup);
}

void FadeLoadingUIElementController::Close(bool instant) {
    auto* group = canvasGroup.Get();
    if (!group) {
        Closed();
        return;
    }
    StopTweens(group);
    group->alpha = 0;
    if (instant) {
        group->alpha = 1;
        Closed();
        return;
    }
    FadeTo(*group, 1, easeTime).SetEase(easeIn).SetLink(this).OnComplete([this] { Closed(); });
}

void FadeLoadingUIElementController::Open() {
    auto* group = canvasGroup.Get();
    if (!group) {
        Opened();
        return;
    }
    StopTweens(group);
    FadeTo(*group, 0, easeTime).SetEase(easeOut).SetLink(this).OnComplete([this] { Opened(); });
}

// ------------------------------------------------------------------ fog

void FogLoadingUIElementController::Describe(engine::TypeBuilder<FogLoadingUIElementController>& t) {
    t.Field("easeTime", &FogLoadingUIElementController::easeTime)
        .Field("easeIn", &FogLoadingUIElementController::easeIn)
        .Field("easeOut", &FogLoadingUIElementController::easeOut)
        .Field("canvasGroup", &FogLoadingUIElementController::canvasGroup)
        .Field("fogRight", &FogLoadingUIElementController::fogRight)
        .Field("fogLeft", &FogLoadingUIElementController::fogLeft);
}

void FogLoadingUIElementController::Close(bool instant) {
    auto* group = canvasGroup.Get();
    auto* right = fogRight.Get();
    auto* left = fogLeft.Get();
    StopTweens(group);
    StopTweens(right);
    StopTweens(left);
    if (group) group->alpha = 0;
    if (right) right->SetAnchoredPosition({Width(*right), 0});
    if (left) left->SetAnchoredPosition({-Width(*left), 0});
    if (instant || !group) {
        if (group) group->alpha = 1;
        if (right) right->SetAnchoredPosition({0, 0});
        if (left) left->SetAnchoredPosition({0, 0});
        Closed();
        return;
    }
    if (right) SlideTo(*right, {0, 0}, easeTime).SetEase(easeIn);
    if (left) SlideTo(*left, {0, 0}, easeTime).SetEase(easeIn);
    FadeTo(*group, 1, easeTime).SetEase(easeIn).SetLink(this).OnComplete([this] { Closed(); });
}

void FogLoadingUIElementController::Open() {
    auto* group = canvasGroup.Get();
    auto* right = fogRight.Get();
    auto* left = fogLeft.Get();
    StopTweens(group);
    StopTweens(right);
    StopTweens(left);
    if (right) SlideTo(*right, {Width(*right), 0}, easeTime).SetEase(easeOut);
    if (left) SlideTo(*left, {-Width(*left), 0}, easeTime).SetEase(easeOut);
    if (!group) {
        Opened();
        return;
    }
    FadeTo(*group, 0, easeTime).SetEase(easeOut).SetLink(this).OnComplete([this] { Opened(); });
}

// ------------------------------------------------------------------ nuke

void NukeLoadingUIElementController::Describe(engine::TypeBuilder<NukeLoadingUIElementController>& t) {
    t.Field("explosionColor", &NukeLoadingUIElementController::explosionColor)
        .Field("explosionTime", &NukeLoadingUIElementController::explosionTime)
        .Field("explosionEase", &NukeLoadingUIElementController::explosionEase)
        .Field("fadeColor", &NukeLoadingUIElementController::fadeColor)
        .Field("fadeInTime", &NukeLoadingUIElementController::fadeInTime)
        .Field("fadeInEase", &NukeLoadingUIElementController::fadeInEase)
        .Field("explosionAudio", &NukeLoadingUIElementController::explosionAudio)
        .Field("ringingAudio", &NukeLoadingUIElementController::ringingAudio)
        .Field("canvasGroup", &NukeLoadingUIElementController::canvasGroup)
        .Field("image", &NukeLoadingUIElementController::image);
}

void NukeLoadingUIElementController::Close(bool instant) {
    auto* group = canvasGroup.Get();
    StopTweens(group);
    if (auto* img = image.Get()) img->color = explosionColor;
    if (group) group->alpha = 0;
    explosionAudio.PlayInstance();
    if (instant || !group) {
        if (group) group->alpha = 1;
        Finish();
        return;
    }
    FadeTo(*group, 1, explosionTime).SetEase(explosionEase).SetLink(this).OnComplete([this] { Finish(); });
}

void NukeLoadingUIElementController::Finish() {
    explosionAudio.StopInstance();
    if (auto* img = image.Get()) img->color = fadeColor;
    Closed();
}

void NukeLoadingUIElementController::Open() {
    auto* group = canvasGroup.Get();
    StopTweens(group);
    ringingAudio.Play();
    if (!group) {
        Opened();
        return;
    }
    FadeTo(*group, 0, fadeInTime).SetEase(fadeInEase).SetLink(this).OnComplete([this] { Opened(); });
}

void NukeLoadingUIElementController::OnDestroy() { explosionAudio.StopInstance(); }

// ------------------------------------------------------------------ train

void TrainLoadingUIElementController::Describe(engine::TypeBuilder<TrainLoadingUIElementController>& t) {
    t.Field("easeTime", &TrainLoadingUIElementController::easeTime)
        .Field("easeIn", &TrainLoadingUIElementController::easeIn)
        .Field("easeOut", &TrainLoadingUIElementController::easeOut)
        .Field("canvasGroup", &TrainLoadingUIElementController::canvasGroup)
        .Field("rectTransform", &TrainLoadingUIElementController::rectTransform);
}

void TrainLoadingUIElementController::Close(bool instant) {
    auto* group = canvasGroup.Get();
    auto* rect = rectTransform.Get();
    StopTweens(rect);
    if (group) group->alpha = 1;
    if (!rect) {
        Closed();
        return;
    }
    rect->SetAnchoredPosition({-3 * Width(*rect), 0});
    if (instant) {
        rect->SetAnchoredPosition({0, 0});
        Closed();
        return;
    }
    SlideTo(*rect, {0, 0}, easeTime).SetEase(easeIn).SetLink(this).OnComplete([this] { Closed(); });
}

void TrainLoadingUIElementController::Open() {
    auto* group = canvasGroup.Get();
    auto* rect = rectTransform.Get();
    StopTweens(rect);
    auto done = [this] {
        if (auto* g = canvasGroup.Get()) g->alpha = 0;
        Opened();
    };
    if (!rect) {
        done();
        return;
    }
    (void)group;
    SlideTo(*rect, {3 * Width(*rect), 0}, easeTime).SetEase(easeOut).SetLink(this).OnComplete(done);
}

}  // namespace core::maps
