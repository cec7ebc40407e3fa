/*
 * Adds a grab to the chasing hand. The first touch of the player drops the body and collider, and
 * from then on Update places the hand on the player and pulls instead of steering by velocity.
 */
#include "combat/bosses/pull_hand_controller.h"

#include <cmath>

#include "combat/life/life_base.h"
#include "engine/object/game_object.h"

namespace combat::bosses {

SPROUT_REGISTER_COMPONENT(PullHandController, HandBase)

void PullHandController::Describe(engine::TypeBuilder<PullHandController>& t) {
    t.Field("grabAudio", &PullHandController::grabAudio)
        .Field("flammable", &PullHandController::flammable)
        .Field("pullAmount", &PullHandController::pullAmount);
}

void PullHandController::OnTriggerEnter2D(engine::physics::Collider& other) {
    // The grabbed check keeps the sound and DropBody to one time per hand.
    if (grabbed || !Alive() || !IsPlayer(other)) return;
    grabbed = true;
    DropBody();
    grabAudio.Play();
}

void PullHandController::Update() {
    // Goes first because it refreshes the player's position used below; it may also end the hand,
    // hence the second Alive check.
    HandBase::Update();
    if (!Alive()) return;
    life::LifeBase* player = GetPlayerController();
    if (!player) return;
    if (grabbed) {
        transform().SetPosition(GetPlayerPosition());
        player->PullTowards(GetRoot(), pullAmount);
        const life::FlammableController* fire = player->GetFlammableController();
        if (flammable && fire && fire->IsOnFire()) {
            Nuke();  // fire frees the player
            return;
        }
    }
    if (const engine::GameObject* anchor = GetArmRoot()) {
        const engine::Vec3 d = anchor->transform().Position() - transform().Position();
        // Turns the hand to face its anchor: an anchor straight above gives 90 degrees. When the
        // two coincide there is no direction, so the old angle stays.
        if (d.xy().SqrLength() > 1e-10f)
            transform().SetEulerAngles({0, 0, std::atan2(d.y, d.x) * 57.29578f});
    }
}

}  // namespace combat::bosses
