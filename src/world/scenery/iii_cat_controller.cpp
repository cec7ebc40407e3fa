/*
 * Start settles which form the object takes: if its guide has no advice left, the reward replaces
 * it, otherwise it stays and begins hidden. Update then compares the player's distance with two
 * thresholds and calls Appear or Disappear. Both go through Phase, which records the state and
 * applies the display and effects. Awake has to find the guide before Start asks it for advice.
 */
#include "world/scenery/iii_cat_controller.h"

#include "core/hub/game_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/object/game_object.h"
#include "engine/render/particle_system.h"
#include "engine/runtime/state_hash.h"
#include "player/character/player_controller.h"
#include "world/npcs/guide_npc_interaction.h"

namespace world::scenery {

SPROUT_REGISTER_COMPONENT(iiiCatController, engine::Component)

void iiiCatController::Describe(engine::TypeBuilder<iiiCatController>& t) {
    t.Field("appearDistance", &iiiCatController::appearDistance)
        .Field("disappearDistance", &iiiCatController::disappearDistance)
        .Field("rotShakeAmount", &iiiCatController::rotShakeAmount)
        .Field("appearColor", &iiiCatController::appearColor)
        .Field("disappearColor", &iiiCatController::disappearColor)
        .Field("dimensionAudio", &iiiCatController::dimensionAudio)
        .Field("displayObject", &iiiCatController::displayObject)
        .Field("dimensionParticleSystem", &iiiCatController::dimensionParticleSystem)
        .Field("rewardPrefab", &iiiCatController::rewardPrefab)
        .Method("Appear", &iiiCatController::Appear)
        .Method("Disappear", &iiiCatController::Disappear);
}

void iiiCatController::Awake() { guideNPCInteraction = gameObject()->GetComponent<world::npcs::GuideNPCInteraction>(); }

void iiiCatController::Start() {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    const world::npcs::GuideNPCInteraction* guide = guideNPCInteraction.Get();
    if (!guide)
        diagnostics::logging::DebugPlus::Log("iii cat \"" + gameObject()->Path() + "\" has no guide; it keeps phasing",
                                             diagnostics::logging::LogTypeGame::Gameplay);
    if (guide && !guide->HasAdvice()) {
        // Placed under the cat's parent, not under the cat, which is destroyed just below. Without
        // a prefab the reward is null, and that null is what the game manager is given.
        engine::GameObject* reward =
            rewardPrefab ? engine::Instantiate(rewardPrefab, transform().Position(), {}, gameObject()->parent()) : nullptr;
        if (game) game->ConnectIIICatObject(reward);
        engine::GameObject::Destroy(gameObject());
        // Going on would register the cat in place of the reward.
        return;
    }
    // Instant, so the cat starts out hidden without particles, sound or camera shake.
    Disappear(true);
    if (game) game->ConnectIIICatObject(gameObject());
}

void iiiCatController::Update() {
    // Looked up again whenever the reference is empty, since no player may be connected yet; until
    // there is one, the cat keeps its state.
    if (!playerController.Get()) playerController = player::character::PlayerController::Connected();
    const player::character::PlayerController* player = playerController.Get();
    if (!player) return;
    const engine::Vec3 a = transform().Position(), b = player->transform().Position();
    // Only x and y count; a difference in z does not affect the distance.
    const float d = engine::Vec2::Distance({a.x, a.y}, {b.x, b.y});
    // With the defaults, a hidden cat appears at 2.5 or nearer and a visible one leaves at 3 or
    // farther; at 2.8 either state holds. Keep disappearDistance above appearDistance: if both
    // were 3, a player standing at exactly 3 would toggle the cat on every update.
    if (appeared && d >= disappearDistance) Disappear(false);
    else if (!appeared && d <= appearDistance) Appear();
}

void iiiCatController::Phase(bool shown, engine::Color color, bool effects) {
    appeared = shown;
    if (engine::GameObject* display = displayObject.Get()) display->SetActive(shown);
    engine::render::ParticleSystem* particles = dimensionParticleSystem.Get();
    // Set before Play, so that the burst starts in this phase's colour.
    if (particles) particles->SetStartColor(color);
    if (!effects) return;
    if (particles) particles->Play();
    dimensionAudio.Play();
    if (core::hub::GameManager* game = core::hub::GameManager::Instance()) game->CameraRotShake(rotShakeAmount);
}

void iiiCatController::Appear() { Phase(true, appearColor, true); }

void iiiCatController::Disappear(bool instant) { Phase(false, disappearColor, !instant); }

void iiiCatController::HashState(engine::StateHasher& hasher) const { hasher.AddBool(appeared); }

}  // namespace world::scenery
