/*
 * Plays the credits as a chain of timed steps set going in Start: StartScroll rolls the text, End
 * fades in the closing words, EndDelay holds them, EndDisappear fades them out, and Done allows
 * leaving and shows the prompts. The sky's fades and tints run beside the chain, timed by
 * songLength. Update handles what moves every frame, namely the speedrun time, clouds, leaves and
 * the exit hint, and calls Menu on a button press. Each step that lacks its UI object goes
 * straight on to the next, so the chain still reaches Done.
 */
#include "ui/credits/credits_controller.h"

#include <algorithm>
#include <cmath>

#include "audio/fmod/fmod_manager.h"
#include "core/base/seam.h"
#include "core/hub/game_manager.h"
#include "core/maps/change_scene.h"
#include "core/seams/core_maps.h"
#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/prefs/prefs.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/runtime.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "input/devices/device_manager.h"
#include "persistence/save/read_write_save_manager.h"
#include "player/progress/player_manager.h"
#include "ui/dialogue/text_processor_manager.h"
#include "ui/options/options_manager.h"

namespace ui::credits {

SPROUT_REGISTER_COMPONENT(CreditsController, engine::Component)

using engine::tween::Tween;
using core::hub::SpeedrunStatusType;

namespace {
constexpr float kPi = 3.14159265358979f;

// Passes a null object through as null, so StartScroll needs just one check for each rectangle.
engine::ui::RectTransform* RectOf(engine::GameObject* go) {
    return go ? go->GetComponent<engine::ui::RectTransform>() : nullptr;
}
}  // namespace

void CreditsController::Describe(engine::TypeBuilder<CreditsController>& t) {
    t.Field("gameBeatEndTerm", &CreditsController::gameBeatEndTerm)
        .Field("finalBeatEndTerm", &CreditsController::finalBeatEndTerm)
        .Field("prompts", &CreditsController::prompts)
        .Field("scrollEase", &CreditsController::scrollEase)
        .Field("cloudFreq", &CreditsController::cloudFreq)
        .Field("cloudDefaultScale", &CreditsController::cloudDefaultScale)
        .Field("cloudOffsetScale", &CreditsController::cloudOffsetScale)
        .Field("creditsDelay", &CreditsController::creditsDelay)
        .Field("endAnimTime", &CreditsController::endAnimTime)
        .Field("endDelay", &CreditsController::endDelay)
        .Field("endAppearEase", &CreditsController::endAppearEase)
        .Field("endDisappearEase", &CreditsController::endDisappearEase)
        .Field("duskColor", &CreditsController::duskColor)
        .Field("nightColor", &CreditsController::nightColor)
        .Field("speedrunFreq", &CreditsController::speedrunFreq)
        .Field("speedrunFlashes", &CreditsController::speedrunFlashes)
        .Field("pressAnyButtonFreq", &CreditsController::pressAnyButtonFreq)
        .Field("musicAudio", &CreditsController::musicAudio)
        .Field("afterAmbienceAudio", &CreditsController::afterAmbienceAudio)
        .Field("backAudio", &CreditsController::backAudio)
        .Field("songLength", &CreditsController::songLength)
        .Field("creditsTextFile", &CreditsController::creditsTextFile)
        .Field("headerTemplate", &CreditsController::headerTemplate)
        .Field("nameTemplate", &CreditsController::nameTemplate)
        .Field("normalTemplate", &CreditsController::normalTemplate)
        .Field("textUI", &CreditsController::textUI)
        .Field("root", &CreditsController::root)
        .Field("content", &CreditsController::content)
        .Field("contentCanvasGroup", &CreditsController::contentCanvasGroup)
        .Field("foregroundClouds", &CreditsController::foregroundClouds)
        .Field("backgroundClouds", &CreditsController::backgroundClouds)
        .Field("sunsetSpriteRenderer", &CreditsController::sunsetSpriteRenderer)
        .Field("duskSpriteRenderer", &CreditsController::duskSpriteRenderer)
        .Field("endCanvasGroup", &CreditsController::endCanvasGroup)
        .Field("tintedSpriteRenderers", &CreditsController::tintedSpriteRenderers)
        .Field("leafParticleSystem", &CreditsController::leafParticleSystem)
        .Field("speedrunTimerCanvasGroup", &CreditsController::speedrunTimerCanvasGroup)
        .Field("speedrunTimerText", &CreditsController::speedrunTimerText)
        .Field("endText", &CreditsController::endText)
        .Field("canvasGroupPressAnyKey", &CreditsController::canvasGroupPressAnyKey)
        .Method("Menu", &CreditsController::Menu);
}

// creditsTextFile is a name without language or ending: "credits" under the root "data" becomes
// data/credits_en.txt. Japanese falls back to the English text when its own file can't be read,
// and with neither the result is empty, which still lets the credits run.
std::string CreditsController::ReadCreditsText() const {
    if (creditsTextFile.empty()) return {};
    const engine::Runtime* runtime = engine::Runtime::Current();
    const std::string base = (runtime ? runtime->options().dataRoot : std::string("data")) + "/" + creditsTextFile;
    const bool japanese = engine::i18n::Localization::Main().CurrentLanguage() == "日本語";
    if (japanese)
        if (auto text = engine::files::ReadText(base + "_ja.txt")) return *text;
    if (auto text = engine::files::ReadText(base + "_en.txt")) return *text;
    engine::log::Warning("Credits: no credits text at " + base + "_en.txt; the credits roll empty");
    return {};
}

// Gives a running speedrun its final status and returns true only if there was one. The order of
// the tests sets the priority: a player at 100 percent who also beat the final ends as
// Completionist, not God. Without a player manager the status is Any.
bool CreditsController::SettleSpeedrun() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (!game || game->GetSpeedrunStatus() != SpeedrunStatusType::InProgress) return false;
    auto* player = player::progress::PlayerManager::Instance();
    SpeedrunStatusType status = SpeedrunStatusType::Any;
    if (player && player->GetPercentage() >= 100)
        status = SpeedrunStatusType::Completionist;
    else if (player && player->WasFinalBeat())
        status = SpeedrunStatusType::God;
    game->ChangeSpeedrunStatus(status);
    return true;
}

void CreditsController::Start() {
    const std::string raw = ReadCreditsText();
    if (auto* text = textUI.Get()) {
        const auto* processor = ui::dialogue::TextProcessorManager::Instance();
        text->SetText(processor ? processor->ProcessText(raw, headerTemplate, nameTemplate, normalTemplate) : raw);
    }
    if (auto* fmod = audio::fmod::FMODManager::Instance()) fmod->StopAmbience(true);
    musicAudio.PlayMusic();
    // The scroll starts late but should end with the song, so StartScroll takes this delay off its
    // own length.
    Tween::Call(this, creditsDelay, [this] { StartScroll(); });
    if (auto* group = contentCanvasGroup.Get()) group->alpha = 0;
    if (auto* group = endCanvasGroup.Get()) group->alpha = 0;
    if (auto* group = canvasGroupPressAnyKey.Get()) group->alpha = 0;
    currentStartTime = engine::Time::time();

    // Sunset to dusk in the first half of the song, dusk to night in the second.
    HideSunset();
    TintAll(duskColor, songLength * 0.5f);
    // Waits until the first half is over because HideDusk tints the same sprites again; started
    // earlier, two tweens would be writing one color at the same time.
    Tween::Call(this, songLength * 0.5f, [this] { HideDusk(); });

    // Settled before the time is read for the text below. Only a run that was in progress on
    // arrival sets the flag, and Update shows the time for no other.
    if (SettleSpeedrun()) finishedSpeedrun = true;
    if (auto* group = speedrunTimerCanvasGroup.Get()) group->alpha = 0;
    if (auto* game = core::hub::GameManager::Instance(); game && speedrunTimerText.Get())
        speedrunTimerText.Get()->SetText(game->GetSpeedrunTimeFormatted());

    auto* player = player::progress::PlayerManager::Instance();
    const std::string& term = player && player->WasFinalBeat() ? finalBeatEndTerm : gameBeatEndTerm;
    if (auto* text = endText.Get()) text->SetText(engine::utf8::ToLower(engine::i18n::Localization::Main().Translate(term)));

    // Read before it is set: a first viewing gets 0 and starts locked, while later ones can be
    // left at once. With the two lines swapped, the first viewing would read 1 as well.
    canBackOut = engine::Prefs::GetInt("watched_credits", 0) == 1;
    engine::Prefs::SetInt("watched_credits", 1);
    if (auto* store = persistence::save::ReadWriteSaveManager::Instance()) store->Write(false);
}

void CreditsController::FadeSprite(engine::render::SpriteRenderer* sprite, float time) {
    if (!sprite) return;
    Tween::To(sprite, &engine::render::SpriteRenderer::color, engine::Color{1, 1, 1, 0}, time).SetEase(scrollEase);
}

// Starts one tween per sprite, so the list may have empty entries, which are skipped.
void CreditsController::TintAll(engine::Color to, float time) {
    for (const auto& ref : tintedSpriteRenderers)
        if (auto* sprite = ref.Get())
            Tween::To(sprite, &engine::render::SpriteRenderer::color, to, time).SetEase(scrollEase);
}

void CreditsController::HideSunset() { FadeSprite(sunsetSpriteRenderer.Get(), songLength * 0.5f); }

void CreditsController::HideDusk() {
    FadeSprite(duskSpriteRenderer.Get(), songLength * 0.5f);
    TintAll(nightColor, songLength * 0.5f);
}

void CreditsController::StartScroll() {
    if (auto* group = contentCanvasGroup.Get()) group->alpha = 1;
    engine::ui::RectTransform* contentRect = RectOf(content.Get());
    engine::ui::RectTransform* rootRect = RectOf(root.Get());
    // Without both rectangles there is no distance to scroll, so the ending starts right away
    // instead of after the song.
    if (!contentRect || !rootRect) {
        End();
        return;
    }
    const float rootHeight = rootRect->Size().y;
    const float contentHeight = contentRect->Size().y;
    contentRect->SetAnchoredPosition({0, -rootHeight});
    // The tween works through this handle, not the raw pointer: if the rectangle is destroyed on
    // the way, reading gives a zero vector and writing does nothing.
    engine::Ref<engine::ui::RectTransform> r(contentRect);
    // With a root 1080 high and content 4000 high, y runs from -1080 to 5080, the content's height
    // plus a root height at either end. A song of 120 seconds and a delay of 5 leave 115 for it; a
    // delay longer than the song gives 0, not a negative time.
    Tween::To(
        content.Get(), [r] { return r.Get() ? r.Get()->AnchoredPosition() : engine::Vec2{}; },
        [r](engine::Vec2 v) {
            if (auto* p = r.Get()) p->SetAnchoredPosition(v);
        },
        engine::Vec2{0, contentHeight + rootHeight}, std::max(0.0f, songLength - creditsDelay))
        .SetEase(scrollEase)
        .OnComplete([this] { End(); });
}

void CreditsController::End() {
    afterAmbienceAudio.PlayAmbience();
    if (auto* group = endCanvasGroup.Get())
        Tween::To(group, &engine::ui::CanvasGroup::alpha, 1.0f, endAnimTime)
            .SetEase(endAppearEase)
            .OnComplete([this] { EndDelay(); });
    else
        EndDelay();
}

void CreditsController::EndDelay() { Tween::Call(this, endDelay, [this] { EndDisappear(); }); }

void CreditsController::EndDisappear() {
    if (auto* group = endCanvasGroup.Get())
        Tween::To(group, &engine::ui::CanvasGroup::alpha, 0.0f, endAnimTime)
            .SetEase(endDisappearEase)
            .OnComplete([this] { Done(); });
    else
        Done();
}

// canBackOut matters here only if the first viewing's lock has not run out yet.
void CreditsController::Done() {
    canBackOut = true;
    if (auto* display = core::base::Seam<core::seams::PromptDisplay>::Get()) {
        std::vector<const core::seams::Prompt*> shown;
        shown.reserve(prompts.size());
        // These pointers lead into prompts itself, so the vector must not be resized while the
        // display may still be using them.
        for (const auto& p : prompts) shown.push_back(&p);
        display->ShowPrompts(shown);
    }
}

void CreditsController::Update() {
    const bool loading = core::seams::IsSceneLoading();
    if (!loading) {
        const auto* options = ui::options::OptionsManager::Instance();
        engine::ui::CanvasGroup* timer = speedrunTimerCanvasGroup.Get();
        if (options && options->GetSpeedrun() == 1 && finishedSpeedrun) {
            // Rounding turns the cosine into plain on and off: it gives 1 while the cosine is
            // above 0 and 0 while it is below.
            const float wave = std::nearbyint(std::cos(speedrunDisplayTimer * speedrunFreq) * 0.5f + 0.5f);
            if (timer) timer->alpha = speedrunDisplayBaseAlpha * wave;
            speedrunDisplayTimer += engine::Time::unscaledDeltaTime();
            // With speedrunFlashes 3 the limit is a phase of 5 pi. By then the text has been lit
            // around 0, 2 pi and 4 pi, and at 5 pi the wave is at 0, so dropping the base alpha
            // there cuts no flash short.
            if (speedrunDisplayTimer > (2.0f * speedrunFlashes - 1) * kPi / speedrunFreq && speedrunDisplayBaseAlpha == 1)
                speedrunDisplayBaseAlpha = 0;
        } else if (timer) {
            timer->alpha = 0;
        }
    }

    // Maps the sine from -1..1 to 0..1. The two cloud layers use it in opposite directions: at
    // 0.25 the foreground is a quarter of the way from the default to the offset scale, the
    // background a quarter of the way back.
    const float a = std::clamp((std::sin(static_cast<float>(engine::Time::unscaledTime()) * cloudFreq) + 1) * 0.5f, 0.0f, 1.0f);
    if (auto* clouds = foregroundClouds.Get())
        clouds->transform().SetLocalScale(cloudDefaultScale + (cloudOffsetScale - cloudDefaultScale) * a);
    if (auto* clouds = backgroundClouds.Get())
        clouds->transform().SetLocalScale(cloudOffsetScale + (cloudDefaultScale - cloudOffsetScale) * a);
    // The leaves copy the first tinted sprite's current color, so they follow the dusk and night
    // tints without a tween of their own.
    if (auto* leaves = leafParticleSystem.Get(); leaves && !tintedSpriteRenderers.empty())
        if (auto* first = tintedSpriteRenderers.front().Get()) leaves->SetStartColor(first->color);

    // Leaving is allowed after an earlier viewing, after Done, or once the lock time has passed
    // since Start. The hint's own clock advances only from then on, and its alpha swings between 0
    // and 1.
    if (canBackOut || engine::Time::time() - currentStartTime >= kFirstViewingLock) {
        timeFreq += engine::Time::deltaTime();
        if (auto* hint = canvasGroupPressAnyKey.Get()) hint->alpha = (std::sin(timeFreq * pressAnyButtonFreq) + 1) * 0.5f;
        const input::devices::DeviceManager* devices = input::devices::DeviceManager::Instance();
        if (devices && devices->AnyButtonDown()) Menu();
    }
}

// leaving_ is set only when the scene change is accepted, so a refused one can be tried again with
// the next press. Once it is set, further presses neither replay the sound nor ask for the scene
// again.
void CreditsController::Menu() {
    if (leaving_ || core::seams::IsSceneLoading()) return;
    backAudio.Play();
    if (core::maps::ChangeScene("Menu", gameObject()->scene())) leaving_ = true;
}

// Covers the flags that decide what the screen allows; the timers and fades are left out.
void CreditsController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(canBackOut);
    hasher.AddBool(finishedSpeedrun);
    hasher.AddBool(leaving_);
}

}  // namespace ui::credits
