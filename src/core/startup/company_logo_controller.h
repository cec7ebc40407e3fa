#pragma once
// CompanyLogoController: the logo on the company splash. After delayTime of
// game time (held during a scene change) the icon pops in with its sound;
// when it has grown, it slides up to its place while the text pops in with
// the second sound.
#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class CanvasGroup;
}

namespace core::startup {

class CompanyLogoController : public engine::Component {
    SPROUT_COMPONENT(CompanyLogoController)
public:
    engine::tween::Ease openEase = engine::tween::Ease::OutBack;
    engine::tween::Ease fadeEase = engine::tween::Ease::OutQuad;
    float animTime = 1;
    engine::Vec3 startingScale{1, 1, 1};
    float delayTime = 0.5f;
    audio::fmod::FMODAudio iconAudio, textAudio;
    engine::Ref<engine::GameObject> iconRectTransform, textRectTransform;
    engine::Ref<engine::ui::CanvasGroup> iconCanvasGroup, textCanvasGroup;

    bool opening = false;
    float iconVerticalOffset = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<CompanyLogoController>& t);

private:
    void IconStep();
    void TextStep();
};

}  // namespace core::startup
