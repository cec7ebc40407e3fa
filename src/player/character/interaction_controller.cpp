/*
 * Opens and closes a bubble by the player's distance, measured in Update, and turns the interact
 * action or a button tap into OnInteract. The static instance_ is a slot shared by all bubbles:
 * Open claims it only when it is free or already its own, and Close gives it back. Opening starts
 * a pop tween whose completion sets ready. Both input paths pass through CanInteract, so the same
 * conditions hold for key and touch.
 */
#include "player/character/interaction_controller.h"

#include <cmath>

#include "core/hub/game_manager.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "input/devices/device_manager.h"
#include "player/character/player_controller.h"
#include "player/progress/player_manager.h"

namespace player::character {

SPROUT_REGISTER_COMPONENT(InteractionController, engine::Component)

namespace tw = engine::tween;

void InteractionController::Describe(engine::TypeBuilder<InteractionController>& t) {
    t.Field("bobAmp", &InteractionController::bobAmp)
        .Field("bobFreq", &InteractionController::bobFreq)
        .Field("rotAmp", &InteractionController::rotAmp)
        .Field("rotFreq", &InteractionController::rotFreq)
        .Field("popTime", &InteractionController::popTime)
        .Field("popEase", &InteractionController::popEase)
        .Field("outTime", &InteractionController::outTime)
        .Field("outEase", &InteractionController::outEase)
        .Field("distance", &InteractionController::distance)
        .Field("hoverAudio", &InteractionController::hoverAudio)
        .Field("interactAudio", &InteractionController::interactAudio)
        .Field("indicator", &InteractionController::indicator)
        .Field("root", &InteractionController::root)
        .Field("button", &InteractionController::button)
        .Field("OnInteract", &InteractionController::OnInteract)
        .Field("OnOpen", &InteractionController::OnOpen)
        .Field("OnClose", &InteractionController::OnClose)
        .Method("Open", &InteractionController::Open)
        .Method("Close", &InteractionController::Close)
        .Method("Ready", &InteractionController::Ready);
}

// The forced close sets the root to zero scale, so the bubble starts hidden with no closing tween
// to be seen.
void InteractionController::Start() { Close(true); }

void InteractionController::OnEnable() {
    if (auto* b = button.Get()) tapToken_ = b->onClick.AddListener([this] { Tap(); }, this);
}

void InteractionController::OnDisable() {
    if (auto* b = button.Get(); b && tapToken_) b->onClick.RemoveListener(tapToken_);
    tapToken_ = 0;
    // Update no longer runs once disabled, so the slot and the camera focus are given back here;
    // otherwise this bubble would keep others from opening.
    Close(true);
}

void InteractionController::OnDestroy() {
    if (instance_.Get() == this) instance_ = nullptr;
}

void InteractionController::Setup(engine::Vec3 offset) { transform().SetLocalPosition(offset); }

void InteractionController::Update() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    // A popup freezes the whole update, the distance check included, so an open bubble stays open
    // behind it.
    if (game && game->GetCurrentPopup()) return;
    const bool timeStopped = game ? game->GetTimeStopped() : engine::Time::timeScale() != 1.0f;
    // Stopped time only hides the root. The distance check below still runs, so a bubble can open
    // while hidden, and Open then leaves out the hover sound.
    if (auto* r = root.Get()) r->SetActive(!timeStopped);
    if (auto* ind = indicator.Get()) {
        const float t = static_cast<float>(engine::Time::time());
        // The added bobAmp keeps the indicator from dipping below its base: with 0.0625 it moves
        // between 0 and 0.125.
        ind->transform().SetLocalPosition({0, bobAmp + bobAmp * std::sin(t * bobFreq), 0});
        ind->transform().SetLocalEulerAngles({0, 0, rotAmp * std::sin(t * rotFreq)});
    }
    PlayerController* player = player_.Get();
    if (!player) {
        // Looks the player up when there is none yet or the known one is gone; measuring starts on
        // a later frame.
        player_ = PlayerController::Connected();
        return;
    }
    // Depth is ignored. The limit itself is outside: with a distance of 1.5, a player exactly 1.5
    // away closes the bubble.
    const engine::Vec2 d = player->transform().Position().xy() - transform().Position().xy();
    if (d.Length() < distance) {
        // Called on every frame in range, so a bubble refused because another was open takes over
        // once that one closes.
        Open();
        auto* dm = input::devices::DeviceManager::Instance();
        if (CanInteract() && dm && dm->GetInteractAction()) Interact();
    } else {
        Close(false);
    }
}

void InteractionController::Interact() {
    OnInteract.Invoke();
    interactAudio.Play();
}

void InteractionController::Tap() {
    if (CanInteract()) Interact();
}

void InteractionController::Open() {
    // The first bubble to open keeps the slot, even if the player is now nearer to another.
    if (instance_.Get() && instance_.Get() != this) return;
    instance_ = this;
    const bool was = interactable;
    interactable = true;
    // Already open: going on would restart the pop, the sound and OnOpen on every frame in range.
    if (was) return;
    ready = false;
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    if (auto* r = root.Get()) {
        // A closing tween may still be shrinking the root and would work against the pop.
        tw::Kill(r);
        r->transform().SetLocalScale({0, 0, 0});
        // Input is refused until this completes, 0.25 s with the default popTime. Without a root
        // there is nothing to wait for, so ready is set at once.
        tw::Tween::Scale(r->transform(), 1.0f, popTime).SetEase(popEase).OnComplete([this] { Ready(); }).SetLink(this);
    } else {
        ready = true;
    }
    if (game) game->CameraSetSecondaryFocus(gameObject());
    if (!(game ? game->GetTimeStopped() : engine::Time::timeScale() != 1.0f)) hoverAudio.Play();
    OnOpen.Invoke();
}

void InteractionController::Close(bool force) {
    const bool was = interactable;
    interactable = false;
    if (instance_.Get() == this) instance_ = nullptr;
    // Lets go of the focus only if it is still this object, since something else may have taken
    // it.
    if (core::hub::GameManager* game = core::hub::GameManager::Instance())
        if (game->CameraGetSecondaryFocus() == gameObject()) game->CameraSetSecondaryFocus(nullptr);
    engine::GameObject* r = root.Get();
    // Close runs on every frame out of range; this test keeps the shrinking tween and OnClose to
    // the frame that really closes it.
    if (was) {
        if (r) {
            tw::Kill(r, true);
            r->transform().SetLocalScale({1, 1, 1});
            tw::Tween::Scale(r->transform(), 0.0f, outTime).SetEase(outEase);
        }
        OnClose.Invoke();
    }
    // Comes after the normal close, so a forced one still raises OnClose but replaces the tween
    // just started with zero scale at once.
    if (force && r) {
        tw::Kill(r);
        r->transform().SetLocalScale({0, 0, 0});
    }
}

bool InteractionController::CanInteract() const {
    // Close does not reset ready, so ready alone does not show that the bubble is open.
    if (!ready || !interactable) return false;
    progress::PlayerManager* progress = progress::PlayerManager::Instance();
    if (progress && (progress->GetDead() || progress->GetTimeBuffering())) return false;
    if (PlayerController* player = player_.Get(); player && (player->GetStunned() || player->GetTripping())) return false;
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    // Without a game manager any time scale other than 1 counts as stopped, so slow motion at 0.5
    // blocks interaction too.
    return !(game ? game->GetTimeStopped() : engine::Time::timeScale() != 1.0f);
}

void InteractionController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(interactable);
    hasher.AddBool(ready);
}

}  // namespace player::character
