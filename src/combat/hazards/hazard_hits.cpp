/*
 * Resolves a touched collider to the object or life behind it, gives directions and ratios that
 * cope with zero, and reaches the game's managers through null checks. Nothing is remembered here
 * between calls; the flag that SafeRatio sets belongs to its caller.
 */
#include "combat/hazards/hazard_hits.h"

#include <string>

#include "combat/life/life_base.h"
#include "core/hub/game_manager.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody2d.h"
#include "player/progress/player_manager.h"

namespace combat::hazards {

engine::GameObject* OwnerOf(engine::physics::Collider& other) {
    if (engine::physics::Rigidbody2D* body = other.attachedRigidbody()) return body->gameObject();
    return other.gameObject();
}

life::LifeBase* LifeOf(engine::physics::Collider& other) {
    // The collider's own object comes before its body's, so a child with a life of its own takes
    // the hit instead of its parent.
    if (auto* life = other.gameObject()->GetComponent<life::LifeBase>()) return life;
    if (engine::physics::Rigidbody2D* body = other.attachedRigidbody())
        return body->gameObject()->GetComponent<life::LifeBase>();
    return nullptr;
}

engine::Vec2 Towards(engine::Vec2 from, engine::Vec2 to) {
    const engine::Vec2 delta = to - from;
    const float length = delta.Length();
    // From (0, 0) to (3, 4) the length is 5, and scaling by 0.2 gives (0.6, 0.8).
    return length < 0.00001f ? engine::Vec2{} : delta * (1.0f / length);
}

void ShakeCamera(float amount) {
    if (auto* game = core::hub::GameManager::Instance()) game->CameraShake(amount);
}

life::LifeBase* ConnectedPlayer() {
    auto* progress = player::progress::PlayerManager::Instance();
    return progress ? dynamic_cast<life::LifeBase*>(progress->GetConnectedPlayer()) : nullptr;
}

float SafeRatio(float value, float maximum, std::string_view what, bool& logged) {
    // A NaN maximum fails this comparison as well and ends as 0.
    if (maximum > 0) return value / maximum;
    if (!logged) {
        logged = true;
        engine::log::Warning(std::string(what) + ": a time or maximum of " + std::to_string(maximum) +
                             " counts as a ratio of 0");
    }
    return 0;
}

}  // namespace combat::hazards
