/*
 * Opens and closes a sign's text bubble by the player's distance. Update finds the player, then
 * calls RefreshText to open when no bubble exists and to close when one does. RefreshText records
 * the distance that sets the closing limit, and CreateBlurb makes the bubble.
 */
#include "world/props/sign_controller.h"

#include <algorithm>

#include "diagnostics/logging/debug_plus.h"
#include "engine/object/game_object.h"
#include "player/character/player_controller.h"
#include "world/props/blurb_controller.h"

namespace world::props {

SPROUT_REGISTER_COMPONENT(SignController, engine::Component)

float SignController::Distance() const {
    const auto* player = playerController.Get();
    if (!player) return 0;
    // Only x and y count; a difference in depth does not move the player away from the sign.
    const engine::Vec3 a = transform().Position(), b = player->transform().Position();
    return engine::Vec2::Distance({a.x, a.y}, {b.x, b.y});
}

void SignController::Update() {
    if (!playerController.Get()) playerController = player::character::PlayerController::Connected();
    if (!playerController.Get()) return;
    const float d = Distance();
    if (!blurbController.Get()) {
        if (d < minSightDistance) RefreshText(true, false);
    } else if (d > startedDistance + extraSightDistance) {
        RefreshText(false, false);
    }
}

void SignController::RefreshText(bool visible, bool instant) {
    startedDistance = 0;
    if (auto* blurb = blurbController.Get()) {
        blurb->Close(instant);
        // Forgotten at once, so that CreateBlurb makes a new bubble instead of returning the one
        // being closed.
        blurbController = nullptr;
    }
    if (!visible) return;
    // With the default distances, opening at 1.4 stores 1.5 and the bubble closes beyond 2.0. The
    // gap stops it flickering at the edge. A direct call from 4 away stores 4, giving a limit of
    // 4.5.
    startedDistance = std::max(minSightDistance, Distance());
    if (BlurbController* blurb = CreateBlurb()) blurb->Setup(index);
}

BlurbController* SignController::CreateBlurb() {
    if (auto* blurb = blurbController.Get()) return blurb;
    engine::GameObject* made = blurbPrefab ? engine::Instantiate(blurbPrefab, gameObject()) : nullptr;
    auto* blurb = made ? made->GetComponent<BlurbController>() : nullptr;
    if (!blurb) {
        // After a failure blurbController stays null, so Update tries again each frame in range;
        // the flag keeps the log to one message.
        if (!warned_)
            diagnostics::logging::DebugPlus::Log("sign \"" + gameObject()->Path() + "\": its bubble template is missing or has no BlurbController",
                                                 diagnostics::logging::LogTypeGame::Gameplay);
        warned_ = true;
        if (made) engine::GameObject::Destroy(made);
        return nullptr;
    }
    made->transform().SetLocalPosition(blurbOffset);
    blurbController = blurb;
    return blurb;
}

}  // namespace world::props
