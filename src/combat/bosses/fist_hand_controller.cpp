/*
 * Turns the first touch of the player into a one-way chain: a delayed Slam, a tween of the
 * picture, then Explode, which destroys the hand. slamming is set at the touch and not reset here,
 * so further touches cannot start a second chain. Each step checks Alive again because the hand
 * may die while the delay or the tween is pending.
 */
#include "combat/bosses/fist_hand_controller.h"

#include "combat/life/life_base.h"
#include "core/hub/game_manager.h"
#include "engine/object/game_object.h"
#include "engine/tween/tween.h"

namespace combat::bosses {

SPROUT_REGISTER_COMPONENT(FistHandController, HandBase)

void FistHandController::Describe(engine::TypeBuilder<FistHandController>& t) {
    t.Field("slamDelay", &FistHandController::slamDelay)
        .Field("slamEase", &FistHandController::slamEase)
        .Field("animTime", &FistHandController::animTime)
        .Field("displayTransform", &FistHandController::displayTransform)
        .Field("explosionPrefab", &FistHandController::explosionPrefab)
        .Field("smashChannel", &FistHandController::smashChannel)
        .Method("Slam", &FistHandController::Slam)
        .Method("Explode", &FistHandController::Explode);
}

void FistHandController::Update() {
    HandBase::Update();
    if (!Alive()) return;
    const life::LifeBase* player = GetPlayerController();
    if (!player) return;
    const bool playerLeft = player->transform().Position().x < transform().Position().x;
    transform().SetLocalScale({playerLeft ? 1.0f : -1.0f, 1, 1});
}

void FistHandController::OnTriggerEnter2D(engine::physics::Collider& other) {
    if (slamming || !Alive() || !IsPlayer(other)) return;
    DropBody();
    slamming = true;
    // With the default values the explosion comes 0.25 + 0.5 = 0.75 seconds after the touch.
    Invoke([this] { Slam(); }, slamDelay, "Slam");
}

void FistHandController::Slam() {
    if (!Alive()) return;
    engine::GameObject* display = displayTransform.Get();
    // With no picture to drop, the explosion follows at once.
    if (!display) {
        Explode();
        return;
    }
    engine::tween::Tween::LocalMove(display->transform(), {}, animTime).SetEase(slamEase).OnComplete([this] {
        Explode();
    });
}

void FistHandController::Explode() {
    if (!Alive()) return;
    // Placed under the hand's parent, so it is not destroyed along with the hand below.
    if (explosionPrefab) engine::Instantiate(explosionPrefab, transform().Position(), {}, gameObject()->parent());
    if (!smashChannel.empty())
        if (core::hub::GameManager* game = core::hub::GameManager::Instance()) game->CallChannel(smashChannel);
    ReleaseSprites();
    engine::GameObject::Destroy(gameObject());
}

}  // namespace combat::bosses
