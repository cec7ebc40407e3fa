/*
 * Shows the player's ticket balance and counts gains up one ticket at a time. Each frame Update
 * compares the real balance with currentTicketAmount, the number counted so far, advances the
 * count, and then opens or closes the panel. Timers and tweens run on unscaled time, so the
 * counter keeps moving while game time is stopped.
 */
#include "train/trinkets/tickets_controller.h"

#include <charconv>

#include "core/hub/game_manager.h"
#include "core/seams/persistence_save.h"
#include "engine/object/game_object.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "player/progress/player_manager.h"

namespace train::trinkets {

SPROUT_REGISTER_COMPONENT(TicketsController, engine::Component)

using engine::tween::Tween;

void TicketsController::Describe(engine::TypeBuilder<TicketsController>& t) {
    t.Field("countDelay", &TicketsController::countDelay)
        .Field("countTime", &TicketsController::countTime)
        .Field("popTime", &TicketsController::popTime)
        .Field("popEase", &TicketsController::popEase)
        .Field("popScale", &TicketsController::popScale)
        .Field("popRotation", &TicketsController::popRotation)
        .Field("fadeTime", &TicketsController::fadeTime)
        .Field("fadeInEase", &TicketsController::fadeInEase)
        .Field("fadeOutEase", &TicketsController::fadeOutEase)
        .Field("lingerTime", &TicketsController::lingerTime)
        .Field("iconRectTransform", &TicketsController::iconRectTransform)
        .Field("amountText", &TicketsController::amountText)
        .Field("canvasGroup", &TicketsController::canvasGroup)
        .Method("Open", &TicketsController::Open);
}

namespace {

// Reads as 0 without a PlayerManager, so a balance that appears later is counted up like a gain.
int PlayerTickets() {
    player::progress::PlayerManager* pm = player::progress::PlayerManager::Instance();
    return pm ? pm->GetInventoryTickets() : 0;
}

bool GamePaused() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    return game && game->GetPaused();
}

bool AttemptedTrain() {
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    return store && store->GetData(TicketsController::kAttemptedTrainKey, false, false);
}

void AppendInt(std::string& s, int v) {
    char buf[16];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    s.append(buf, end);
}

}  // namespace

void TicketsController::Start() {
    text_.reserve(32);
    currentTicketAmount = PlayerTickets();
    Close(true);
}

// Called every frame, so it leaves the text alone unless the pair changed. Going from 5 to 8
// tickets, the text runs "5 +3", "6 +2", "7 +1", "8".
void TicketsController::ShowAmount(int shown, int gain) {
    if (shown == shownAmount_ && gain == shownGain_) return;
    shownAmount_ = shown;
    shownGain_ = gain;
    text_.clear();
    AppendInt(text_, shown);
    if (gain > 0) {
        text_ += " +";
        AppendInt(text_, gain);
    }
    if (auto* t = amountText.Get()) t->SetText(text_);
}

void TicketsController::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    const int tickets = PlayerTickets();
    if (tickets > currentTicketAmount) {
        lingerTimer = lingerTime;
        ShowAmount(currentTicketAmount, tickets - currentTicketAmount);
        // Zero means the previous ticket was just counted: this frame only restarts the timer with
        // countTime, and later frames run it down.
        if (countTimer == 0) {
            countTimer = countTime;
        } else if (countTimer > 0) {
            countTimer -= dt;
            if (countTimer <= 0) {
                ++currentTicketAmount;
                countTimer = 0;
                Pop();
            }
        }
    } else {
        currentTicketAmount = tickets;  // spending is not animated
        // Rearmed on each frame without a gain, so the first ticket of a gain waits countDelay
        // longer than those after it.
        countTimer = countTime + countDelay;
        lingerTimer -= dt;
        ShowAmount(currentTicketAmount, 0);
    }

    const bool paused = GamePaused();
    if (lingerTimer > 0 || paused || MightBuy) {
        Open();
        wasPaused = paused;
    } else {
        // wasPaused holds the pause state of the last frame that wanted the panel open: leaving a
        // pause hides it at once, while a linger that runs out fades it.
        Close(wasPaused);
    }
}

void TicketsController::Pop() {
    engine::ui::RectTransform* icon = iconRectTransform.Get();
    if (!icon) return;
    engine::Transform& t = icon->transform();
    // Ends a pop still running, which would otherwise overwrite the tilt and scale set below.
    engine::tween::Kill(t);
    // The tilt's side is a game draw, as the counter has always drawn it.
    const float sign = engine::Random::Shared().RangeInt(0, 2) == 1 ? -1.0f : 1.0f;
    t.SetLocalEulerAngles({0, 0, sign * popRotation});
    t.SetLocalScale(popScale);
    Tween::LocalRotateZ(t, 0, popTime).SetEase(popEase).SetUpdate(engine::tween::Unscaled);
    Tween::Scale(t, engine::Vec3{1, 1, 1}, popTime).SetEase(popEase).SetUpdate(engine::tween::Unscaled);
}

// Stays shut until the save says the train was attempted; Update asks again on each frame that
// wants the panel.
void TicketsController::Open() {
    if (open || !AttemptedTrain()) return;
    open = true;
    auto* group = canvasGroup.Get();
    if (!group) return;
    engine::tween::Kill(group);
    Tween::To(group, &engine::ui::CanvasGroup::alpha, 1.0f, fadeTime).SetEase(fadeInEase).SetUpdate(engine::tween::Unscaled);
}

void TicketsController::Close(bool instant) {
    if (!open) return;
    open = false;
    auto* group = canvasGroup.Get();
    if (!group) return;
    // A fade-in still running would pull alpha back up after the instant zero.
    engine::tween::Kill(group);
    if (instant)
        group->alpha = 0;
    else
        Tween::To(group, &engine::ui::CanvasGroup::alpha, 0.0f, fadeTime).SetEase(fadeOutEase).SetUpdate(engine::tween::Unscaled);
}

}  // namespace train::trinkets
