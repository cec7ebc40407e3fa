#pragma once
// CreditsController: the credits scene ("Credits"). The credits text rolls
// up over a landscape passing from sunset through dusk to night while the
// credits song plays; then a closing line fades in and out and any button
// goes back to the title. Reaching it settles the speedrun (Completionist at
// 100 %, else God after the final ending, else Any), marks "watched_credits"
// and writes the save. On a first viewing the credits can be left only after
// 14 s; on later ones at once.
#include <string>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "core/seams/core_popups.h"
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::render {
class ParticleSystem;
class SpriteRenderer;
}  // namespace engine::render
namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace ui::credits {

class CreditsController : public engine::Component {
    SPROUT_COMPONENT(CreditsController)
public:
    // --- settings ---
    std::string gameBeatEndTerm, finalBeatEndTerm;
    std::vector<core::seams::Prompt> prompts;
    engine::tween::Ease scrollEase = engine::tween::Ease::Linear;
    float cloudFreq = 8;
    engine::Vec3 cloudDefaultScale{0, 0, 0}, cloudOffsetScale{0, 0, 0};
    float creditsDelay = 1;
    float endAnimTime = 1;
    float endDelay = 1;
    engine::tween::Ease endAppearEase = engine::tween::Ease::OutQuad;
    engine::tween::Ease endDisappearEase = engine::tween::Ease::InQuad;
    engine::Color duskColor = engine::Color::White(), nightColor = engine::Color::White();
    float speedrunFreq = 4;
    int speedrunFlashes = 3;
    float pressAnyButtonFreq = 2;
    audio::fmod::FMODAudio musicAudio, afterAmbienceAudio, backAudio;
    float songLength = 60;
    // The credits text: data/<creditsTextFile>_<language>.txt ("ja" for
    // Japanese, "en" otherwise, and "en" when the language has none).
    std::string creditsTextFile;
    std::string headerTemplate = "<b>$text</b>";
    std::string nameTemplate = "<b>$text</b>";
    std::string normalTemplate = "$text";
    engine::Ref<engine::ui::Text> textUI;
    engine::Ref<engine::GameObject> root, content;
    engine::Ref<engine::ui::CanvasGroup> contentCanvasGroup;
    engine::Ref<engine::GameObject> foregroundClouds, backgroundClouds;
    engine::Ref<engine::render::SpriteRenderer> sunsetSpriteRenderer, duskSpriteRenderer;
    engine::Ref<engine::ui::CanvasGroup> endCanvasGroup;
    std::vector<engine::Ref<engine::render::SpriteRenderer>> tintedSpriteRenderers;
    engine::Ref<engine::render::ParticleSystem> leafParticleSystem;
    engine::Ref<engine::ui::CanvasGroup> speedrunTimerCanvasGroup;
    engine::Ref<engine::ui::Text> speedrunTimerText;
    engine::Ref<engine::ui::Text> endText;
    engine::Ref<engine::ui::CanvasGroup> canvasGroupPressAnyKey;

    // --- state ---
    float speedrunDisplayTimer = 0;
    float speedrunDisplayBaseAlpha = 1;
    bool finishedSpeedrun = false;
    bool canBackOut = false;
    double currentStartTime = 0;
    float timeFreq = 0;

    void Start() override;
    void Update() override;

    void StartScroll();
    void HideSunset();
    void HideDusk();
    void End();
    void EndDelay();
    void EndDisappear();
    void Done();
    void Menu();

    // The game time after the start from which a first viewing may be left.
    static constexpr double kFirstViewingLock = 14;
    // Settles an unfinished speedrun; false when it was already settled.
    static bool SettleSpeedrun();

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<CreditsController>& t);

private:
    std::string ReadCreditsText() const;
    void TintAll(engine::Color to, float time);
    void FadeSprite(engine::render::SpriteRenderer* sprite, float time);
    bool leaving_ = false;
};

}  // namespace ui::credits
