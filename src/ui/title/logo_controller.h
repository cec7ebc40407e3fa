#pragma once
// LogoController: the title logo. Each time it is enabled it picks the title
// words' pictures for the language (the Japanese ones for "日本語") and plays
// its entrance: the first word slides up, the second fades in, the stamp
// fades and shrinks into place and the icon turns from happy to sad. The icon
// and its sword sway with game time.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine::ui {
class CanvasGroup;
class Image;
}  // namespace engine::ui

namespace ui::title {

class LogoController : public engine::Component {
    SPROUT_COMPONENT(LogoController)
public:
    // The title words: a picture each and its Japanese replacement.
    struct Word {
        SPROUT_RECORD(Word)
    public:
        engine::Ref<engine::ui::Image> image;
        std::string sprite, japaneseSprite;
        static void Describe(engine::TypeBuilder<Word>& t) {
            t.Field("image", &Word::image).Field("sprite", &Word::sprite).Field("japaneseSprite", &Word::japaneseSprite);
        }
    };

    engine::Ref<engine::ui::Image> icon;
    engine::Ref<engine::GameObject> sword;
    Word firstWord, secondWord, thirdWord;
    engine::Ref<engine::ui::CanvasGroup> secondWordCanvasGroup, stampCanvasGroup;
    engine::Ref<engine::GameObject> stamp;
    float iconSwayPeriod = 1, iconSwayAmplitude = 5, swordAmplitudeMultiplier = 1.5f;
    float firstWordSlideTime = 0.5f;
    engine::tween::Ease firstWordSlideEase = engine::tween::Ease::OutBack;
    float firstWordEndHeight = 24;
    float secondWordFadeTime = 0.5f;
    engine::tween::Ease secondWordFadeEase = engine::tween::Ease::OutQuad;
    float stampTime = 0.5f;
    engine::tween::Ease stampEase = engine::tween::Ease::OutBack;
    engine::Vec3 stampStartScale{1, 1, 1};
    std::string happyIconSprite, sadIconSprite;

    void OnEnable() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<LogoController>& t);

private:
    void Animate();
    engine::tween::Sequence sequence_;
};

}  // namespace ui::title
