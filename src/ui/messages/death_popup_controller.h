#pragma once
// DeathPopupController: the popup the player character opens when the hero
// has died. Retry puts the player back at the respawn point with full health
// and reloads "Main"; Quit saves and goes back to the title. On the train it
// reads "fainted", its retry is "continue", and it fades in the run's results
// (loop, car, kills). The buttons take no input for interactableTime.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "core/popups/popup_base.h"
#include "engine/audio/audio_system.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace ui::messages {

class DeathPopupController : public core::popups::PopupBase {
    SPROUT_COMPONENT(DeathPopupController)
public:
    // --- settings ---
    std::string saveAndQuitIndex, retryIndex, continueIndex, diedIndex, faintedIndex;
    std::string dailyStatusSubmittedScoreIndex;
    std::string achievementGameTrainDeath = "GAME_TRAIN_DEATH";
    float animTime = 1;
    engine::tween::Ease fadeEase = engine::tween::Ease::OutQuad;
    engine::tween::Ease slideEase = engine::tween::Ease::OutQuad;
    int slideY = 128;
    float interactableTime = 1;
    audio::fmod::FMODAudio deathAudio;
    engine::Ref<engine::ui::CanvasGroup> trainInformationCanvasGroup;
    engine::Ref<engine::ui::Text> deathText;
    engine::Ref<engine::GameObject> deathTextRectTransform;
    engine::Ref<engine::GameObject> loopIconObject;
    engine::Ref<engine::ui::Text> loopText, carText, killText;
    engine::Ref<engine::GameObject> defaultOptionObject;
    engine::Ref<engine::ui::Text> retryText, quitText;
    engine::Ref<engine::ui::Button> retryButton, quitButton;  // pressing them retries / quits
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    // --- state ---
    float interactableTimer = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void Open();
    void CheckForTrain();
    void DisplayTrainInformation();
    void DisplaySubmittedScore();
    void MakeInteractable();
    void Retry();
    void Quit();
    void Close();
    bool GetInteractable() const { return interactable_; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<DeathPopupController>& t);

private:
    void Closed();
    bool interactable_ = false;
    bool done_ = false;  // retry or quit was taken
    engine::audio::ParameterId healthParameter_ = engine::audio::kNoParameter;
};

}  // namespace ui::messages
