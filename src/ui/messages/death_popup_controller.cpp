/*
 * Runs the death popup from its fade-in to the choice that ends it. Awake hides everything, wires
 * the buttons and calls Open, which starts the fade and the input delay; Start picks the texts
 * and, on the train, unlocks the achievement and submits a daily score. The end of the fade brings
 * in the train results, while Update separately counts down the delay and then lets input through.
 * Retry and Quit share done_, so only one of them can take effect.
 */
#include "ui/messages/death_popup_controller.h"

#include "audio/fmod/fmod_manager.h"
#include "core/base/seam.h"
#include "core/hub/game_manager.h"
#include "core/seams/core_maps.h"
#include "core/seams/train_run.h"
#include "engine/audio/audio_system.h"
#include "engine/base/utf8.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "player/progress/player_manager.h"
#include "ui/messages/pop_in.h"
#include "ui/messages/select_default.h"

namespace ui::messages {

SPROUT_REGISTER_COMPONENT(DeathPopupController, core::popups::PopupBase)

namespace {
std::string Label(const std::string& term) {
    return engine::utf8::ToLower(engine::i18n::Localization::Main().Translate(term));
}
// A text that is not set up in the scene is skipped, so callers need no null check of their own.
void SetLabel(engine::ui::Text* text, const std::string& term) {
    if (text) text->SetText(Label(term));
}
}  // namespace

void DeathPopupController::Describe(engine::TypeBuilder<DeathPopupController>& t) {
    t.Field("saveAndQuitIndex", &DeathPopupController::saveAndQuitIndex)
        .Field("retryIndex", &DeathPopupController::retryIndex)
        .Field("continueIndex", &DeathPopupController::continueIndex)
        .Field("diedIndex", &DeathPopupController::diedIndex)
        .Field("faintedIndex", &DeathPopupController::faintedIndex)
        .Field("dailyStatusSubmittedScoreIndex", &DeathPopupController::dailyStatusSubmittedScoreIndex)
        .Field("achievementGameTrainDeath", &DeathPopupController::achievementGameTrainDeath)
        .Field("animTime", &DeathPopupController::animTime)
        .Field("fadeEase", &DeathPopupController::fadeEase)
        .Field("slideEase", &DeathPopupController::slideEase)
        .Field("slideY", &DeathPopupController::slideY)
        .Field("interactableTime", &DeathPopupController::interactableTime)
        .Field("deathAudio", &DeathPopupController::deathAudio)
        .Field("trainInformationCanvasGroup", &DeathPopupController::trainInformationCanvasGroup)
        .Field("deathText", &DeathPopupController::deathText)
        .Field("deathTextRectTransform", &DeathPopupController::deathTextRectTransform)
        .Field("loopIconObject", &DeathPopupController::loopIconObject)
        .Field("loopText", &DeathPopupController::loopText)
        .Field("carText", &DeathPopupController::carText)
        .Field("killText", &DeathPopupController::killText)
        .Field("defaultOptionObject", &DeathPopupController::defaultOptionObject)
        .Field("retryText", &DeathPopupController::retryText)
        .Field("quitText", &DeathPopupController::quitText)
        .Field("retryButton", &DeathPopupController::retryButton)
        .Field("quitButton", &DeathPopupController::quitButton)
        .Field("canvasGroup", &DeathPopupController::canvasGroup)
        .Method("Retry", &DeathPopupController::Retry)
        .Method("Quit", &DeathPopupController::Quit);
}

// The groups must be transparent before Open runs, since its fade brings alpha up from here to 1.
// Raycasts stay blocked from the buttons until MakeInteractable turns them on.
void DeathPopupController::Awake() {
    if (auto* group = canvasGroup.Get()) {
        group->alpha = 0;
        group->interactable = false;
        group->blocksRaycasts = false;
    }
    if (auto* train = trainInformationCanvasGroup.Get()) train->alpha = 0;
    // The button goes through Retry itself, so a press that arrives too early or twice meets the
    // same guards as any other call.
    if (auto* b = retryButton.Get()) b->onClick.AddListener([this] { Retry(); }, this);
    if (auto* b = quitButton.Get()) b->onClick.AddListener([this] { Quit(); }, this);
    Open();
}

void DeathPopupController::Open() {
    // The train results wait for this fade to finish, so they appear after the popup itself and
    // not together with it.
    if (auto* group = canvasGroup.Get()) FadeGroup(*group, 1, animTime, fadeEase).OnComplete([this] { CheckForTrain(); });
    deathAudio.Play();
    if (auto* fmod = audio::fmod::FMODManager::Instance()) fmod->StopMusic(false);
    // The countdown starts with the fade but runs on its own in Update. With the defaults both
    // take 1 second; a shorter interactableTime would let the player choose before the fade is
    // over.
    interactableTimer = interactableTime;
}

void DeathPopupController::Start() {
    SetLabel(quitText.Get(), saveAndQuitIndex);
    // Off the train only the labels are needed. The early return keeps the achievement and the
    // daily score to train runs.
    if (!core::seams::InTrain()) {
        SetLabel(deathText.Get(), diedIndex);
        SetLabel(retryText.Get(), retryIndex);
        return;
    }
    SetLabel(deathText.Get(), faintedIndex);
    SetLabel(retryText.Get(), continueIndex);
    if (auto* game = core::hub::GameManager::Instance()) game->UnlockAchievement(achievementGameTrainDeath);
    auto* mode = core::base::Seam<core::seams::TrainMode>::Get();
    auto* results = core::base::Seam<core::seams::TrainRunResults>::Get();
    // A score is submitted only during an active daily run, and both seams must be connected for
    // that to be known and done.
    if (mode && results && mode->IsDailyRunActive()) {
        // The callback may arrive after the popup has gone, so it holds a handle and not a bare
        // this. If the handle no longer resolves, the status is simply not shown.
        engine::Ref<DeathPopupController> self(this);
        results->SubmitDailyScore(results->GetKills(), [self] {
            if (auto* popup = self.Get()) popup->DisplaySubmittedScore();
        });
    }
}

void DeathPopupController::Update() {
    // Before the delay ends this branch only counts down; afterwards the other branch puts the
    // selection back on the default option whenever it is lost, so that a gamepad or keyboard
    // always has something to act on. Unscaled time lets the delay pass even when game time is
    // stopped.
    if (!interactable_) {
        interactableTimer -= engine::Time::unscaledDeltaTime();
        if (interactableTimer <= 0) MakeInteractable();
    } else if (NothingSelected(*this)) {
        SelectObject(*this, defaultOptionObject.Get());
    }
    if (auto* audio = engine::audio::AudioSystem::Current()) {
        // The id is looked up by name until one is found and is then kept, which spares a name
        // search every frame.
        if (healthParameter_ == engine::audio::kNoParameter) healthParameter_ = audio->FindParameter("Health");
        audio->SetParameter(healthParameter_, 5);
    }
}

// Opens both gates together: interactable_ lets Retry and Quit through, and the canvas group lets
// the buttons receive input. It also moves Update from counting down to guarding the selection.
void DeathPopupController::MakeInteractable() {
    interactable_ = true;
    if (auto* group = canvasGroup.Get()) {
        group->interactable = true;
        group->blocksRaycasts = true;
    }
    SelectObject(*this, defaultOptionObject.Get());
}

void DeathPopupController::CheckForTrain() {
    if (core::seams::InTrain()) DisplayTrainInformation();
}

void DeathPopupController::DisplayTrainInformation() {
    auto* rules = core::base::Seam<core::seams::TrainRules>::Get();
    auto* results = core::base::Seam<core::seams::TrainRunResults>::Get();
    // Without rules the loop counts as 0, and a loop of 0 hides both the icon and its number. Car
    // and kills are written in any case, as 0 when there are no results.
    const int loop = rules ? rules->GetLoop() : 0;
    if (auto* icon = loopIconObject.Get()) icon->SetActive(loop > 0);
    if (auto* text = loopText.Get()) {
        text->gameObject()->SetActive(loop > 0);
        if (loop > 0) text->SetText(std::to_string(loop));
    }
    if (auto* text = carText.Get()) text->SetText(std::to_string(results ? results->GetLevel() : 0));
    if (auto* text = killText.Get()) text->SetText(std::to_string(results ? results->GetKills() : 0));
    if (auto* train = trainInformationCanvasGroup.Get()) FadeGroup(*train, 1, animTime, fadeEase);
    if (auto* title = deathTextRectTransform.Get())
        if (auto* rect = title->GetComponent<engine::ui::RectTransform>()) {
            // The title slides from where the layout put it to x 0 and y slideY. With the default
            // of 128, a title at (0, 0) ends at (0, 128).
            const engine::Vec2 from = rect->AnchoredPosition();
            const engine::Vec2 to{0, static_cast<float>(slideY)};
            // The tween outlives this call, so its getter and setter reach the rect through a
            // handle. Once that is gone, the getter falls back to the starting position and the
            // setter does nothing.
            engine::Ref<engine::ui::RectTransform> r(rect);
            engine::tween::Tween::To(
                title, [r, from] { return r.Get() ? r.Get()->AnchoredPosition() : from; },
                [r](engine::Vec2 v) {
                    if (auto* p = r.Get()) p->SetAnchoredPosition(v);
                },
                to, animTime)
                .SetEase(slideEase)
                .SetUpdate(engine::tween::Unscaled);
        }
}

void DeathPopupController::DisplaySubmittedScore() {
    // The seam is fetched again and not carried over from Start, because the submission may finish
    // much later, when other results or none are connected.
    if (auto* results = core::base::Seam<core::seams::TrainRunResults>::Get())
        results->DisplayDailyStatus(dailyStatusSubmittedScoreIndex);
}

void DeathPopupController::Retry() {
    // Refuses a press during the input delay, a second choice, and a press while a scene is
    // already loading.
    if (!interactable_ || done_ || core::seams::IsSceneLoading()) return;
    auto* loader = core::base::Seam<core::seams::SceneLoader>::Get();
    if (!loader) return;
    // Set only once the loader is known to exist, so a refused attempt does not use up the single
    // choice. The player is reset before the load is requested.
    done_ = true;
    if (auto* player = player::progress::PlayerManager::Instance()) player->ResetPlayer(false);
    loader->LoadScene("Main", gameObject()->scene(), core::base::LoadingScreenType::Fade, false);
}

void DeathPopupController::Quit() {
    if (!interactable_ || done_ || core::seams::IsSceneLoading()) return;
    auto* game = core::hub::GameManager::Instance();
    // As in Retry, done_ stays false when the manager is absent, and both buttons can still be
    // used.
    if (!game) return;
    done_ = true;
    game->SaveAndQuit(gameObject()->scene());
}

// Ends the popup at once, without a closing fade. The running fade on the group is killed first,
// so that it cannot go on changing the alpha set here.
void DeathPopupController::Close() {
    if (auto* group = canvasGroup.Get()) {
        engine::tween::Kill(group, true);
        group->alpha = 0;
        group->interactable = false;
    }
    interactable_ = false;
    Closed();
}

void DeathPopupController::Closed() { EndPopup(this); }

// Covers the input gate, the taken choice and the remaining delay, which together decide whether a
// press counts. The cached parameter id is left out, being only a lookup result.
void DeathPopupController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(interactable_);
    hasher.AddBool(done_);
    hasher.AddFloat(interactableTimer);
}

}  // namespace ui::messages
