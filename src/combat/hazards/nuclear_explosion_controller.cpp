/*
 * Start delivers the whole strike at once: sound, colour tween, damage to the connected player and
 * silence for the music. Update then polls until the player is dead and a popup is open, and
 * settles a single time by freezing the colour and stopping the sound. Both work on the same
 * sprite, and colorTween_ is kept so that Update can end what Start began.
 */
#include "combat/hazards/nuclear_explosion_controller.h"

#include "audio/fmod/fmod_manager.h"
#include "combat/hazards/hazard_hits.h"
#include "combat/life/life_base.h"
#include "core/hub/game_manager.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "player/progress/player_manager.h"

namespace combat::hazards {

SPROUT_REGISTER_COMPONENT(NuclearExplosionController, engine::Component)

void NuclearExplosionController::Describe(engine::TypeBuilder<NuclearExplosionController>& t) {
    t.Field("startColor", &NuclearExplosionController::startColor)
        .Field("explosionColor", &NuclearExplosionController::explosionColor)
        .Field("deathColor", &NuclearExplosionController::deathColor)
        .Field("explosionTime", &NuclearExplosionController::explosionTime)
        .Field("explosionEase", &NuclearExplosionController::explosionEase)
        .Field("explosionAudio", &NuclearExplosionController::explosionAudio)
        .Field("spriteRenderer", &NuclearExplosionController::spriteRenderer);
}

void NuclearExplosionController::Start() {
    if (!spriteRenderer) spriteRenderer = gameObject()->GetComponentInChildren<engine::render::SpriteRenderer>(true);
    explosionAudio.PlayInstance();
    if (auto* sprite = spriteRenderer.Get()) {
        // The starting colour goes in first because the tween reads the sprite's current colour
        // through its getter.
        sprite->color = startColor;
        colorTween_ = engine::tween::Tween::To(
                          sprite, [sprite] { return sprite->color; }, [sprite](engine::Color c) { sprite->color = c; },
                          explosionColor, explosionTime)
                          .SetEase(explosionEase);
    }
    // The result is not looked at. If the player outlives the hit, Update simply goes on waiting
    // for GetDead.
    if (life::LifeBase* player = ConnectedPlayer()) player->TakeDamage("Rovud", 999, {}, true, true);
    if (auto* audio = audio::fmod::FMODManager::Instance()) audio->StopMusic(true);
}

void NuclearExplosionController::Update() {
    if (settled_) return;
    auto* progress = player::progress::PlayerManager::Instance();
    auto* game = core::hub::GameManager::Instance();
    // Death alone is not enough: the colour and sound carry on until a popup is up as well.
    if (!progress || !game || !progress->GetDead() || !game->GetCurrentPopup()) return;
    settled_ = true;
    // The tween has to end before deathColor is set, or a tween still running would paint over it
    // on its next step.
    colorTween_.Kill();
    if (auto* sprite = spriteRenderer.Get()) sprite->color = deathColor;
    explosionAudio.StopInstance();
}

// Needed when the blast is destroyed before Update has settled it.
void NuclearExplosionController::OnDestroy() { explosionAudio.StopInstance(); }

}  // namespace combat::hazards
