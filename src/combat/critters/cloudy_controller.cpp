/*
 * Keeps two things apart: this object, which drifts after the player, and its display object,
 * which is shown, floated and given a face. Update checks ShouldShow each frame, so putting the
 * hat on or off takes effect at once. The drift does not depend on the hat, so a hidden cloud
 * keeps up and reappears near the player.
 */
#include "combat/critters/cloudy_controller.h"

#include <algorithm>
#include <cmath>

#include "combat/critters/critter_motion.h"
#include "combat/hazards/hazard_hits.h"
#include "combat/life/life_base.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/time.h"
#include "player/progress/player_manager.h"

namespace combat::critters {

SPROUT_REGISTER_COMPONENT(CloudyController, engine::Component)

void CloudyController::Describe(engine::TypeBuilder<CloudyController>& t) {
    t.Field("normalSprite", &CloudyController::normalSprite)
        .Field("angrySprite", &CloudyController::angrySprite)
        .Field("sadSprite", &CloudyController::sadSprite)
        .Field("distanceToMove", &CloudyController::distanceToMove)
        .Field("speed", &CloudyController::speed)
        .Field("acceleration", &CloudyController::acceleration)
        .Field("emotionSquash", &CloudyController::emotionSquash)
        .Field("verticalOffset", &CloudyController::verticalOffset)
        .Field("floatAmp", &CloudyController::floatAmp)
        .Field("floatFreq", &CloudyController::floatFreq)
        .Field("requiredHatItemObject", &CloudyController::requiredHatItemObject)
        .Field("dynamicSpriteController", &CloudyController::dynamicSpriteController);
}

void CloudyController::Awake() {
    if (!dynamicSpriteController)
        dynamicSpriteController = gameObject()->GetComponentInChildren<player::progress::DynamicSpriteController>(true);
    // Settles visibility at once, so the display need not wait for the first Update.
    if (auto* display = dynamicSpriteController.Get()) display->gameObject()->SetActive(ShouldShow());
}

bool CloudyController::ShouldShow() const {
    if (!requiredHatItemObject) return false;
    // The inventory is looked up until it is found and then kept; until that happens the cloud
    // counts as not shown.
    if (!hats_)
        if (auto* progress = player::progress::PlayerManager::Instance())
            hats_ = progress->GetInventory(player::progress::PlayerManager::kHatInventory);
    return hats_ && hats_->GetEquippedItem() == requiredHatItemObject;
}

const engine::render::Sprite* CloudyController::SpriteFor(const life::LifeBase& player) const {
    const engine::render::Sprite* sprite = normalSprite;
    if (player.UsingTool()) sprite = angrySprite;
    if (player.GetStunned()) sprite = sadSprite;
    return sprite;
}

void CloudyController::Update() {
    player::progress::DynamicSpriteController* feedback = dynamicSpriteController.Get();
    engine::GameObject* display = feedback ? feedback->gameObject() : nullptr;
    life::LifeBase* player = hazards::ConnectedPlayer();
    const bool show = player && ShouldShow();
    if (display && display->activeSelf() != show) display->SetActive(show);
    if (!player) return;

    const float dt = engine::Time::deltaTime();
    if (display && show) {
        FloatPicture(display->transform(), verticalOffset, floatAmp, floatFreq);
        if (auto* renderer = display->GetComponent<engine::render::SpriteRenderer>()) {
            const engine::render::Sprite* face = SpriteFor(*player);
            // Only a change of face squashes the picture; without this test it would be squashed
            // every frame.
            if (renderer->sprite != face) {
                renderer->sprite = face;
                feedback->Squash(emotionSquash);
            }
        }
    }

    const engine::Vec3 at = transform().Position();
    const engine::Vec3 target = player->transform().Position();
    const engine::Vec2 delta = target.xy() - at.xy();
    const float goal = delta.Length() > distanceToMove ? 1.0f : 0.0f;
    // Eases movementAmount towards 1 when too far away and towards 0 when near, so the cloud
    // glides on a little after coming within range. With acceleration 1 and dt 0.02, it goes from
    // 0 to 0.02 in the first frame.
    movementAmount += (goal - movementAmount) * std::clamp(acceleration * dt, 0.0f, 1.0f);
    // The share of the gap closed this frame; the clamp keeps a long frame from overshooting the
    // player. At speed 1, dt 0.02 and full movementAmount, a gap of 4 shrinks by 0.08.
    const float k = std::clamp(speed * dt * movementAmount, 0.0f, 1.0f);
    transform().SetPosition({at.x + delta.x * k, at.y + delta.y * k, at.z});
}

void CloudyController::HashState(engine::StateHasher& hasher) const { hasher.AddFloat(movementAmount); }

}  // namespace combat::critters
