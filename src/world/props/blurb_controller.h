#pragma once
// BlurbController: the text bubble over a sign. It grows in with its sound,
// becomes the camera's second focus, shrinks away when closed and hides
// while the game's time is paused or slowed.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/text_renderer.h"
#include "engine/tween/ease.h"

namespace world::props {

class BlurbController : public engine::Component {
    SPROUT_COMPONENT(BlurbController)
public:
    engine::tween::Ease openFadeEase = engine::tween::Ease::OutQuad, closeFadeEase = engine::tween::Ease::InQuad;
    engine::tween::Ease openScaleEase = engine::tween::Ease::OutBack, closeScaleEase = engine::tween::Ease::InBack;
    engine::Vec3 hiddenScale{1, 1, 1};
    float animationTime = 0.2f;
    audio::fmod::FMODAudio openAudio;
    engine::Ref<engine::render::TextRenderer> text;
    engine::Ref<engine::render::SpriteRenderer> backdrop;  // the bubble behind the text
    engine::Ref<engine::GameObject> display;               // what hides while time is not running normally
    float alpha = 1;                                       // of the text and the backdrop
    bool closing = false;
    std::string term;

    void Setup(const std::string& signTerm);
    // Reads the term again (after a language change).
    void RefreshText();
    const std::string& GetSignText() const;
    void Open(bool instant);
    void Close(bool instant);
    void Nuke();
    void Update() override;
    void LateUpdate() override;

    static void Describe(engine::TypeBuilder<BlurbController>& t) {
        t.Field("openFadeEase", &BlurbController::openFadeEase)
            .Field("closeFadeEase", &BlurbController::closeFadeEase)
            .Field("openScaleEase", &BlurbController::openScaleEase)
            .Field("closeScaleEase", &BlurbController::closeScaleEase)
            .Field("hiddenScale", &BlurbController::hiddenScale)
            .Field("animationTime", &BlurbController::animationTime)
            .Field("openAudio", &BlurbController::openAudio)
            .Field("text", &BlurbController::text)
            .Field("backdrop", &BlurbController::backdrop)
            .Field("display", &BlurbController::display)
            .Field("alpha", &BlurbController::alpha);
    }

private:
    void KillTweens();
    float shownAlpha_ = -1;
};

}  // namespace world::props
