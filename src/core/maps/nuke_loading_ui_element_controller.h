#pragma once
// The nuke transition: an explosion-coloured flash with its sound covers
// the screen, then the picture turns to the fade colour and fades out to
// a ringing sound, on unscaled time.
#include "audio/fmod/fmod_audio.h"
#include "core/maps/loading_ui_element_controller.h"
#include "engine/base/math.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class CanvasGroup;
class Image;
}  // namespace engine::ui

namespace core::maps {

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

}  // namespace core::maps
