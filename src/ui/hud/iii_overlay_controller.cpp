/*
 * Stays transparent while polling the game manager for its cat object, then latches visible_ and
 * does not ask again. From then on it adds up unscaled time and makes one flicker step for each
 * flickerTime that has passed. The timer does not run before that, so no backlog of steps is
 * waiting when the overlay appears.
 */
#include "ui/hud/iii_overlay_controller.h"

#include "core/hub/game_manager.h"
#include "engine/object/game_object.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"

namespace ui::hud {

SPROUT_REGISTER_COMPONENT(iiiOverlayController, engine::Component)

void iiiOverlayController::Describe(engine::TypeBuilder<iiiOverlayController>& t) {
    t.Field("flickerTime", &iiiOverlayController::flickerTime)
        .Field("scanLineTransform", &iiiOverlayController::scanLineTransform)
        .Field("noiseTransform", &iiiOverlayController::noiseTransform)
        .Field("canvasGroup", &iiiOverlayController::canvasGroup);
}

void iiiOverlayController::Awake() {
    if (auto* group = canvasGroup.Get()) group->alpha = 0;
}

void iiiOverlayController::Update() {
    if (!visible_) {
        const core::hub::GameManager* gm = core::hub::GameManager::Instance();
        if (!gm || !gm->GetIIICatObject()) return;
        visible_ = true;
        if (auto* group = canvasGroup.Get()) group->alpha = 1;
    }
    if (!(flickerTime > 0)) return;  // a zero interval would flicker without end
    scanLineTimer += engine::Time::unscaledDeltaTime();
    // Subtracting in a loop keeps the remainder and catches up after a long frame: with 0.125, a
    // frame of 0.3 makes two steps and leaves 0.05.
    while (scanLineTimer >= flickerTime) {
        scanLineTimer -= flickerTime;
        // Only shows: the effect generator, not the game's.
        engine::Random& r = engine::Random::Engine();
        if (engine::GameObject* noise = noiseTransform.Get()) {
            engine::Vec3 s = noise->transform().LocalScale();
            // Each axis is drawn separately, so the noise takes one of four orientations, possibly
            // the one it had. This replaces x and y with 1 or -1, whatever size they held.
            s.x = r.RangeInt(0, 2) == 1 ? -1.0f : 1.0f;
            s.y = r.RangeInt(0, 2) == 1 ? -1.0f : 1.0f;
            noise->transform().SetLocalScale(s);
        }
        if (engine::GameObject* line = scanLineTransform.Get()) {
            engine::Vec3 s = line->transform().LocalScale();
            // Here just the sign changes, so the line keeps its height.
            s.y = -s.y;
            line->transform().SetLocalScale(s);
        }
    }
}

}  // namespace ui::hud
