/*
 * Awake hides both displays, then Start may restore a dug grave by calling Dug, so Awake has to
 * run first or it would hide what was restored. Only a grave with hasGoldenShovel reads or writes
 * the flag.
 */
#include "world/scenery/grave_controller.h"

#include "engine/object/game_object.h"
#include "core/maps/save_flag.h"

namespace world::scenery {

SPROUT_REGISTER_COMPONENT(GraveController, engine::Component)

namespace {
void Show(const engine::Ref<engine::GameObject>& object, bool shown) {
    if (engine::GameObject* o = object.Get()) o->SetActive(shown);
}
}  // namespace

// One fixed key, not a field: all graves with hasGoldenShovel set share the same flag.
const std::string& GraveController::GetGoldenDugIdentifier() {
    static const std::string kKey = "grave_golden_dug";
    return kKey;
}

void GraveController::Awake() {
    Show(dugDisplay, false);
    Show(goldenShovelDisplay, false);
}

void GraveController::Start() {
    if (!(hasGoldenShovel && core::maps::SaveFlag(GetGoldenDugIdentifier()))) return;
    // Dug does not touch the mound, so a restored grave has to remove it here.
    if (engine::GameObject* mound = moundObject.Get()) engine::GameObject::Destroy(mound);
    Dug();
}

void GraveController::Dug() {
    Show(dugDisplay, true);
    if (!hasGoldenShovel) return;
    Show(goldenShovelDisplay, true);
    core::maps::SetSaveFlag(GetGoldenDugIdentifier(), true);
}

}  // namespace world::scenery
