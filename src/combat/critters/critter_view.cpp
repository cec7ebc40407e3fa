/*
 * Finds the view rectangle, trying the connected gameplay camera before the main one.
 */
#include "combat/critters/critter_view.h"

#include "core/base/seam.h"
#include "core/seams/core_camera.h"
#include "engine/render/camera.h"

namespace combat::critters {

bool LogicalView(engine::Rect& out) {
    if (const auto* camera = core::base::Seam<core::seams::GameCamera>::Get())
        if (camera->GetLogicalView(out)) return true;
    // Also reached when a gameplay camera is connected but has no view to give.
    const engine::render::Camera* main = engine::render::Camera::Main();
    if (!main) return false;
    out = main->LogicalViewBounds();
    return true;
}

}  // namespace combat::critters
