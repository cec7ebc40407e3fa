#pragma once
// The loading scene's interface: LoadingUIController picks the transition
// element of the request's kind and runs it; each element reports back when
// the screen is covered (Closed, with its hold time) or uncovered (Opened).
// Every tween here runs on unscaled time.
#include <string>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "core/base/loading_screen_type.h"
#include "engine/base/math.h"
#include "engine/object/field_traits.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class CanvasGroup;
class Image;
class RectTransform;
}  // namespace engine::ui

namespace core::maps {

class LoadingController;
class LoadingUIController;

// The base of the four transitions.
class LoadingUIElementController : public engine::Component {
    SPROUT_COMPONENT(LoadingUIElementController)
public:
    float holdTime = 0;  // seconds the covered screen holds before the new scene loads
    engine::Ref<LoadingUIController> loadingUIController;

    virtual void Open() = 0;
    virtual void Close(bool instant) = 0;
    void Setup(LoadingUIController* controller);
    // The screen is covered: reports the hold time.
    void Closed();
    // The screen is uncovered.
    void Opened();

    static void Describe(engine::TypeBuilder<LoadingUIElementController>& t);
};

struct LoadingElement {
    SPROUT_RECORD(LoadingElement)
public:
    // Data names: "LoadingUIElementController", "LoadingScreenType".
    engine::Ref<LoadingUIElementController> element;
    base::LoadingScreenType screenType = base::LoadingScreenType::Fade;
    static void Describe(engine::TypeBuilder<LoadingElement>& t);
};

class LoadingUIController : public engine::Component {
    SPROUT_COMPONENT(LoadingUIController)
public:
    std::vector<LoadingElement> loadingElements;
    float spinnerSpeed = 8;  // degrees per second
    engine::Ref<LoadingController> loadingController;
    engine::Ref<engine::ui::RectTransform> spinner;

    void Awake() override;
    void Update() override;

    void Close(bool instant);
    void CloseNow() { Close(false); }
    void CloseInstant() { Close(true); }
    void Closed(float holdTime);
    void Open();
    void Opened();
    void ShowSpinner();
    void HideSpinner();

    static void Describe(engine::TypeBuilder<LoadingUIController>& t);

private:
    LoadingUIElementController* Element();
};

class FadeLoadingUIElementController : public LoadingUIElementController {
    SPROUT_COMPONENT(FadeLoadingUIElementController)
public:
    float easeTime = 1;
    engine::tween::Ease easeIn = engine::tween::Ease::Linear;
    engine::tween::Ease easeOut = engine::tween::Ease::Linear;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    void Open() override;
    void Close(bool instant) override;
    static void Describe(engine::TypeBuilder<FadeLoadingUIElementController>& t);
};

class FogLoadingUIElementController : public LoadingUIElementController {
    SPROUT_COMPONENT(FogLoadingUIElementController)
public:
    float easeTime = 1;
    engine::tween::Ease easeIn = engine::tween::Ease::Linear;
    engine::tween::Ease easeOut = engine::tween::Ease::Linear;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::RectTransform> fogRight;
    engine::Ref<engine::ui::RectTransform> fogLeft;

    void Open() override;
    void Close(bool instant) override;
    static void Describe(engine::TypeBuilder<FogLoadingUIElementController>& t);
};

class NukeLoadingUIElementController : public LoadingUIElementController {
    SPROUT_COMPONENT(NukeLoadingUIElementController)
public:
    engine::Color explosionColor = engine::Color::White();
    float explosionTime = 1;
    engine::tween::Ease explosionEase = engine::tween::Ease::Linear;
    engine::Color fadeColor = engine::Color::White();
    float fadeInTime = 1;
    engine::tween::Ease fadeInEase = engine::tween::Ease::Linear;
    audio::fmod::FMODAudio explosionAudio;
    audio::fmod::FMODAudio ringingAudio;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::Image> image;

    void Open() override;
    void Close(bool instant) override;
    void OnDestroy() override;
    static void Describe(engine::TypeBuilder<NukeLoadingUIElementController>& t);

private:
    void Finish();
};

class TrainLoadingUIElementController : public LoadingUIElementController {
    SPROUT_COMPONENT(TrainLoadingUIElementController)
public:
    float easeTime = 1;
    engine::tween::Ease easeIn = engine::tween::Ease::Linear;
    engine::tween::Ease easeOut = engine::tween::Ease::Linear;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::RectTransform> rectTransform;

    void Open() override;
    void Close(bool instant) override;
    static void Describe(engine::TypeBuilder<TrainLoadingUIElementController>& t);
};

}  // namespace core::maps
