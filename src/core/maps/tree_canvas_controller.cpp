/*
 * Keeps an object swaying by chaining tweens: Start records the local position, MoveNext picks a
 * target and a duration, and the completion of each tween calls MoveNext again. The chain has no
 * end of its own, so OnDestroy kills the running tween.
 */
#include "core/maps/tree_canvas_controller.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/time/random.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(TreeCanvasController, engine::Component)

using engine::tween::Tween;

void TreeCanvasController::Describe(engine::TypeBuilder<TreeCanvasController>& t) {
    t.Field("maxOffset", &TreeCanvasController::maxOffset)
        .Field("movementTimeMin", &TreeCanvasController::movementTimeMin)
        .Field("movementTimeMax", &TreeCanvasController::movementTimeMax)
        .Field("movementEase", &TreeCanvasController::movementEase)
        .TransformNotHashed();  // a sway drawn from the effect generator
}

void TreeCanvasController::Start() {
    origin_ = transform().LocalPosition();
    MoveNext();
}

void TreeCanvasController::MoveNext() {
    engine::Random& r = engine::Random::Engine();
    // Measured from origin_, not from the current position, so moves never add up: with maxOffset
    // 0.1 and an origin x of 2, x stays between 1.9 and 2.1.
    engine::Vec3 to{origin_.x + r.RangeFloat(-maxOffset, maxOffset), origin_.y + r.RangeFloat(-maxOffset, maxOffset),
                    origin_.z};
    // The floor keeps a move from having no length when both times are set to zero.
    const float d = std::max(0.05f, r.RangeFloat(movementTimeMin, movementTimeMax));
    tween_ = Tween::LocalMove(transform(), to, d).SetEase(movementEase).OnComplete([this] { MoveNext(); });
}

void TreeCanvasController::OnDestroy() { tween_.Kill(); }

}  // namespace core::maps
