/*
 * Turns the player's distance into a growing warning and then a burst. Update feeds that distance
 * to the shake, the aura and the rattle sound, and calls Pop once the player is close enough. Pop
 * is also bound by name, so an event can burst the can at any distance. The popped_ flag, shared
 * by Start, Update and Pop, makes the burst happen at most once.
 */
#include "combat/hazards/can_controller.h"

#include <algorithm>

#include "combat/hazards/hazard_hits.h"
#include "combat/hazards/shake_controller.h"
#include "combat/life/life_base.h"
#include "combat/life/radioactive_aura_controller.h"
#include "core/hub/game_manager.h"
#include "core/hub/map_object.h"
#include "engine/object/game_object.h"
#include "engine/physics/rigidbody2d.h"
#include "engine/time/random.h"

namespace combat::hazards {

SPROUT_REGISTER_COMPONENT(CanController, engine::Component)

void CanController::Describe(engine::TypeBuilder<CanController>& t) {
    t.Field("popDistance", &CanController::popDistance)
        .Field("shakeAmount", &CanController::shakeAmount)
        .Field("amountOfEnemies", &CanController::amountOfEnemies)
        .Field("spawnForce", &CanController::spawnForce)
        .Field("shakeAudio", &CanController::shakeAudio)
        .Field("openAudio", &CanController::openAudio)
        .Field("shakeController", &CanController::shakeController)
        .Field("enemyPrefab", &CanController::enemyPrefab)
        .Field("radioactiveAuraController", &CanController::radioactiveAuraController)
        .Method("Pop", &CanController::Pop);
}

void CanController::Start() {
    // The aura starts closed; Update opens it when the player comes near.
    if (auto* aura = radioactiveAuraController.Get()) aura->Close(true);
    const auto* game = core::hub::GameManager::Instance();
    const core::hub::MapObject* map = game ? game->GetCurrentMapObject() : nullptr;
    // With no game manager or no current map the can stays and works as usual.
    if (map && !map->GetHostile()) {
        popped_ = true;  // nothing to burst on a peaceful map
        engine::GameObject::Destroy(gameObject());
    }
}

void CanController::Update() {
    if (popped_) return;
    life::LifeBase* player = ConnectedPlayer();
    if (!player) return;
    const float d = engine::Vec2::Distance(transform().Position().xy(), player->transform().Position().xy());
    if (d <= popDistance) {
        Pop();
        return;
    }
    // Closeness runs from 0 at one unit outside popDistance up to 1 at its edge. With popDistance
    // 1, a player at 1.25 gives 0.75, and one at 2 or beyond gives 0, which stills the can.
    const float t = 1 - std::clamp(d - popDistance, 0.0f, 1.0f);
    if (auto* shake = shakeController.Get()) shake->SetShakeAmount(t * shakeAmount);
    auto* aura = radioactiveAuraController.Get();
    // Aura and rattle start nearer than the shake does: above 0.375 means less than 0.625 units
    // outside popDistance.
    if (t > 0.375f) {
        if (aura) aura->Open(false);
        shakeAudio.PlayInstance();
    } else {
        if (aura) aura->Close(false);
        shakeAudio.StopInstance();
    }
}

void CanController::Pop() {
    if (popped_) return;
    // Raised before anything is spawned, so a second call cannot release another group.
    popped_ = true;
    if (enemyPrefab) {
        engine::Random& random = engine::Random::Shared();
        for (int i = 0; i < amountOfEnemies; ++i) {
            // Enemies go under the can's parent, not the can, so they survive its removal below.
            engine::GameObject* enemy =
                engine::Instantiate(enemyPrefab, transform().Position(), {}, gameObject()->parent());
            if (!enemy) break;
            const float x = random.RangeFloat(-1, 1), y = random.RangeFloat(-1, 1);
            // Each enemy gets its own random direction, so a group scatters. One without a
            // rigidbody still appears but gets no push.
            const engine::Vec2 push = Towards({}, {x, y}) * spawnForce;
            if (auto* body = enemy->GetComponent<engine::physics::Rigidbody2D>())
                body->AddForce(push, engine::physics::ForceMode2D::Impulse);
        }
    }
    shakeAudio.StopInstance();
    if (!openAudio.IsEmpty(false)) openAudio.Play();
    engine::GameObject::Destroy(gameObject());
}

// Covers a can that is removed without bursting, whose rattle would otherwise go on.
void CanController::OnDestroy() { shakeAudio.StopInstance(); }

}  // namespace combat::hazards
