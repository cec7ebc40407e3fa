/*
 * Runs a human that stands and watches until spooked, then flees to a door and fades out. Start
 * either removes it straight away or sets ready, which Update and Spook both require. Spook sets
 * running, Update turns that into input, and FixedUpdate passes input to Move. At the door,
 * Disappear starts the fade and ends in Nuke, which puts the door, camera focus and music back and
 * destroys the object.
 */
#include "combat/critters/human_controller.h"

#include "audio/fmod/fmod_manager.h"
#include "combat/hazards/hazard_hits.h"
#include "core/hub/game_manager.h"
#include "core/hub/map_object.h"
#include "core/seams/persistence_save.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "player/character/player_controller.h"

namespace combat::critters {

SPROUT_REGISTER_COMPONENT(HumanController, life::LifeBase)

void HumanController::Describe(engine::TypeBuilder<HumanController>& t) {
    t.Field("sightDistance", &HumanController::sightDistance)
        .Field("despawnDistance", &HumanController::despawnDistance)
        .Field("spookChannel", &HumanController::spookChannel)
        .Field("fleeIdentifierOverride", &HumanController::fleeIdentifierOverride)
        .Field("ghost", &HumanController::ghost)
        .Field("onlyAppearsInNonHostileZones", &HumanController::onlyAppearsInNonHostileZones)
        .Field("disappearColor", &HumanController::disappearColor)
        .Field("disappearEase", &HumanController::disappearEase)
        .Field("disappearTime", &HumanController::disappearTime)
        .Field("footstepAudio", &HumanController::footstepAudio)
        .Field("doorToFleeTo", &HumanController::doorToFleeTo)
        .Method("Spook", &HumanController::Spook)
        .Method("Disappear", &HumanController::Disappear)
        .Method("Nuke", &HumanController::Nuke)
        .Method("Footstep", &HumanController::Footstep);
}

std::string HumanController::MakeFleeIdentifier(const std::string& mapName) { return "humans_" + mapName + "_fled"; }

const std::string& HumanController::GetFleeIdentifier() {
    if (!fleeIdentifierOverride.empty()) return fleeIdentifierOverride;
    // The key is built once, from the map current at the first call, and kept. A map key of "farm"
    // gives "humans_farm_fled".
    if (!keyBuilt_) {
        std::string mapName;
        if (auto* game = core::hub::GameManager::Instance())
            if (const core::hub::MapObject* map = game->GetCurrentMapObject()) mapName = map->GetKeyName();
        fleeKey_ = MakeFleeIdentifier(mapName);
        keyBuilt_ = true;
    }
    return fleeKey_;
}

void HumanController::Awake() {
    LifeBase::Awake();
    animator_ = GetComponent<engine::anim::Animator>();
    if (auto* animator = animator_.Get()) runningId_ = animator->FindParameter("Running");
}

void HumanController::Start() {
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    const bool fled = store && store->GetData(GetFleeIdentifier(), false, false);
    const core::hub::MapObject* map =
        core::hub::GameManager::Instance() ? core::hub::GameManager::Instance()->GetCurrentMapObject() : nullptr;
    const bool hostile = map && map->GetHostile();
    // Removed before ready is set and before the listener is added, so this human never reacts to
    // the channel.
    if (fled || (onlyAppearsInNonHostileZones && hostile)) {
        Nuke();
        return;
    }
    ready = true;
    // Humans on the same spookChannel share their fright: Spook calls the channel, and each
    // listener runs its own Spook.
    if (auto* game = core::hub::GameManager::Instance()) game->GetChannelEvent(spookChannel).Add([this] { Spook(); }, this);
}

void HumanController::Update() {
    LifeBase::Update();
    // Cleared every frame, so the human stands still unless the code below steers it to a door.
    // With no door it can be running and yet stay where it is.
    input = {};
    if (!ready || fading_ || nuked_) return;
    auto* game = core::hub::GameManager::Instance();
    life::LifeBase* player = hazards::ConnectedPlayer();
    // Repeated each frame while the ghost is about; Nuke starts the map's music again.
    if (ghost) {
        if (auto* audio = audio::fmod::FMODManager::Instance()) audio->StopMusic(false);
        if (game) game->MapLoaderSetGhost(gameObject());
    }
    core::maps::DoorwayController* door = doorToFleeTo.Get();
    if (door) {
        door->HideDoor();
        // Takes the secondary focus only when nobody holds it.
        if (game && !game->CameraGetSecondaryFocus()) game->CameraSetSecondaryFocus(door->gameObject());
    }
    const engine::Vec2 at = transform().Position().xy();
    if (!running) {
        lookingAt = player ? player->gameObject() : nullptr;
        if (player && (player->transform().Position().xy() - at).Length() < sightDistance) Spook();
    }
    // A separate test, not an else, so a human spooked just above starts to flee in the same
    // frame.
    if (running) {
        if (door) {
            const engine::Vec2 to = door->transform().Position().xy();
            input = engine::Vec3{hazards::Towards(at, to).x, hazards::Towards(at, to).y, 0};
            lookingAt = door->gameObject();
            // Disappear also clears input, so the Running flag set below already goes off in this
            // frame.
            if ((to - at).Length() < despawnDistance) Disappear();
        }
        if (ghost) {
            if (auto* character = dynamic_cast<player::character::PlayerController*>(player))
                character->SetScaredObject(gameObject());
        } else if (auto* animator = animator_.Get(); animator && runningId_ >= 0) {
            animator->SetBool(runningId_, input.x != 0 || input.y != 0);
        }
    }
    // A ghost keeps facing the player even as it flees, overriding the door chosen above.
    if (ghost) lookingAt = player ? player->gameObject() : nullptr;
    if (const engine::GameObject* look = lookingAt.Get())
        if (auto* sprite = GetSpriteRenderer()) {
            const float dx = look->transform().Position().x - at.x;
            // Straight above or below, the last facing is kept.
            if (dx != 0) sprite->flipX = dx < 0;
        }
}

void HumanController::FixedUpdate() {
    LifeBase::FixedUpdate();
    Move(input.xy(), 1);
}

void HumanController::Spook() {
    if (running || !ready) return;
    // Set before the channel is called: this object listens there too, and the flag makes that
    // second Spook return at once.
    running = true;
    if (auto* game = core::hub::GameManager::Instance()) game->CallChannel(spookChannel);
    // The flight is saved only under the map's own key. With an override, Start reads the flag but
    // nothing is written here.
    if (fleeIdentifierOverride.empty())
        if (core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get())
            store->SetData(GetFleeIdentifier(), true, false);
}

void HumanController::Disappear() {
    if (fading_ || nuked_) return;
    fading_ = true;
    input = {};
    engine::render::SpriteRenderer* sprite = GetSpriteRenderer();
    // Nothing to fade, or no time to do it in: skip straight to the removal.
    if (!sprite || disappearTime <= 0) {
        Nuke();
        return;
    }
    // The fade runs from the sprite's present colour to disappearColor. Its callbacks hold plain
    // pointers to the sprite and this object, which is why OnDestroy kills the tween.
    disappearTween_ = engine::tween::Tween::To(
                          sprite, [sprite] { return sprite->color; }, [sprite](engine::Color c) { sprite->color = c; },
                          disappearColor, disappearTime)
                          .SetEase(disappearEase)
                          .OnComplete([this] { Nuke(); });
}

// Reached from Start, from the end of the fade or directly by name, so nuked_ makes the clean-up
// happen once. Clearing ready stops Update and Spook from acting afterwards.
void HumanController::Nuke() {
    if (nuked_) return;
    nuked_ = true;
    ready = false;
    if (auto* door = doorToFleeTo.Get()) door->ShowDoor();
    if (auto* game = core::hub::GameManager::Instance()) {
        game->CameraSetSecondaryFocus(nullptr);
        if (ghost) game->MapLoaderPlayMusic();
    }
    engine::GameObject::Destroy(gameObject());
}

void HumanController::OnDestroy() {
    disappearTween_.Kill();
}

void HumanController::Footstep() {
    if (!footstepAudio.IsEmpty(false)) footstepAudio.Play();
}

void HumanController::HashState(engine::StateHasher& hasher) const {
    LifeBase::HashState(hasher);
    // Four flags packed into one number, a bit each: a human that is ready and running gives 1 + 2
    // = 3, and 7 once it is fading.
    hasher.AddInt((running ? 1 : 0) | (ready ? 2 : 0) | (fading_ ? 4 : 0) | (nuked_ ? 8 : 0));
    hasher.AddFloat(input.x);
    hasher.AddFloat(input.y);
}

}  // namespace combat::critters
