/*
 * Keeps a row of icons matching the player's key count, within 0 and kMostIcons. Update polls on
 * every frame, and Refresh acts when the count differs from the last one seen: it drops surplus
 * icons from the front or appends new ones. The instant pass from Start builds the row without
 * sound or shake.
 */
#include "ui/hud/keys_controller.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/tween/tween.h"
#include "player/progress/player_manager.h"

namespace ui::hud {

SPROUT_REGISTER_COMPONENT(KeysController, engine::Component)

void KeysController::Describe(engine::TypeBuilder<KeysController>& t) {
    t.Field("keyAudio", &KeysController::keyAudio)
        .Field("shakeTime", &KeysController::shakeTime)
        .Field("shakeStrength", &KeysController::shakeStrength)
        .Field("shakeVibrato", &KeysController::shakeVibrato)
        .Field("shakeRandomness", &KeysController::shakeRandomness)
        .Field("keyPrefab", &KeysController::keyPrefab);
}

void KeysController::Start() {
    keyObjects.reserve(8);
    Refresh(true);
}

void KeysController::Update() { Refresh(false); }

void KeysController::Refresh(bool instant) {
    player::progress::PlayerManager* pm = player::progress::PlayerManager::Instance();
    if (!pm) return;
    const int now = pm->GetInventoryKeys();
    // refreshed_ lets the first pass through even if the count equals the value keys began with.
    if (refreshed_ && now == keys) return;
    refreshed_ = true;
    keys = now;
    if (!instant) keyAudio.Play();
    // Clamped before the cast, since a negative count would become a huge size_t.
    const size_t want = static_cast<size_t>(std::clamp(keys, 0, kMostIcons));
    while (keyObjects.size() > want) {
        // An icon already gone still has its entry erased, so the loop ends.
        if (engine::GameObject* icon = keyObjects.front().Get()) engine::GameObject::Destroy(icon);
        keyObjects.erase(keyObjects.begin());
    }
    while (keyPrefab && keyObjects.size() < want) {
        engine::GameObject* icon = engine::Instantiate(keyPrefab, gameObject());
        if (!icon) break;
        keyObjects.emplace_back(icon);
        // A rise from 2 to 4 shakes the two new icons, not the old ones.
        if (!instant)
            engine::tween::Tween::ShakeRotation(icon->transform(), shakeTime, shakeStrength, shakeVibrato, shakeRandomness,
                                                false, true)
                .SetUpdate(engine::tween::Unscaled);
    }
}

}  // namespace ui::hud
