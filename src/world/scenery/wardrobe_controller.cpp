/*
 * Runs a wardrobe with two states held in open_. While it is open, Update turns the player's
 * distance into a shake strength and a looping sound, and closes it through SetRadiated once the
 * player is near enough. SetRadiated is the one place that changes the state, keeping animator,
 * aura, save flag and shake in step; Start uses it to restore the saved state.
 */
#include "world/scenery/wardrobe_controller.h"

#include <algorithm>

#include "combat/hazards/shake_controller.h"
#include "combat/life/radioactive_aura_controller.h"
#include "engine/anim/animator.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "player/character/player_controller.h"
#include "core/maps/save_flag.h"

namespace world::scenery {

SPROUT_REGISTER_COMPONENT(WardrobeController, engine::Component)

namespace {
// Above this share of the full shake the rattle is heard.
constexpr float kShakeAudioThreshold = 0.375f;
}  // namespace

void WardrobeController::Describe(engine::TypeBuilder<WardrobeController>& t) {
    t.Field("identifier", &WardrobeController::identifier)
        .Field("bossIdentifier", &WardrobeController::bossIdentifier)
        .Field("minDistance", &WardrobeController::minDistance)
        .Field("shakeAmount", &WardrobeController::shakeAmount)
        .Field("shakeAudio", &WardrobeController::shakeAudio)
        .Field("closeAudio", &WardrobeController::closeAudio)
        .Field("radioactiveAuraController", &WardrobeController::radioactiveAuraController)
        .Field("shakeController", &WardrobeController::shakeController)
        .Field("animator", &WardrobeController::animator)
        .Method("SetRadiated", &WardrobeController::SetRadiated);
}

void WardrobeController::Start() {
    SetRadiated(core::maps::SaveFlag(identifier));
    // Comes second so that a beaten boss overrides an unset flag; the call then also saves the
    // wardrobe as radiated.
    if (core::maps::SaveFlag(bossIdentifier)) SetRadiated(true);
}

void WardrobeController::SetRadiated(bool radiated) {
    open_ = !radiated;
    if (auto* a = animator.Get()) a->SetBool("Open", open_);
    if (auto* aura = radioactiveAuraController.Get()) {
        if (radiated && !core::maps::SaveFlag(bossIdentifier)) aura->Open(false);
        else aura->Close(true);
    }
    // A missing key already reads false: only a change is written.
    if (core::maps::SaveFlag(identifier) != radiated) core::maps::SetSaveFlag(identifier, radiated);
    // Update does nothing once the wardrobe is shut, so the shake has to be brought to rest here.
    if (!open_) SetShake(0);
}

void WardrobeController::SetShake(float amount) {
    auto* shake = shakeController.Get();
    if (!shake) return;
    shake->SetShakeAmount(amount);
    // A still wardrobe draws nothing from the shared generator, so the game's
    // random stream is the same whether or not it stands in the map.
    const bool moving = amount > 0;
    if (shake->shake == moving) return;
    shake->SetShake(moving);
    // Puts the object back where it stood, as the shaking may have left it off its place.
    if (!moving) shake->transform().SetLocalPosition(shake->originalPosition);
}

void WardrobeController::Update() {
    if (!open_) return;
    if (!playerController.Get()) playerController = player::character::PlayerController::Connected();
    const player::character::PlayerController* player = playerController.Get();
    if (!player) return;
    const engine::Vec3 a = transform().Position(), b = player->transform().Position();
    const float d = engine::Vec2::Distance({a.x, a.y}, {b.x, b.y});
    if (d <= minDistance) {
        SetRadiated(true);
        closeAudio.Play();
        // The loop is stopped here because later updates return before reaching the sound check.
        shakeAudio.StopInstance();
        return;
    }
    // Falls from 1 to 0 over one unit beyond minDistance: with minDistance 2, a distance of 2.25
    // gives 0.75, and 3 or more gives 0.
    const float t = 1 - std::clamp(d - minDistance, 0.0f, 1.0f);
    SetShake(t * shakeAmount);
    const bool loud = t > kShakeAudioThreshold;
    // Acts only when the wanted and actual states differ, so the loop is not restarted each frame.
    if (loud != shakeAudio.IsInstancePlaying()) {
        if (loud) shakeAudio.PlayInstance();
        else shakeAudio.StopInstance();
    }
}

void WardrobeController::OnDestroy() { shakeAudio.StopInstance(); }

void WardrobeController::HashState(engine::StateHasher& hasher) const { hasher.AddBool(open_); }

}  // namespace world::scenery
