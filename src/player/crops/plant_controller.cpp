/*
 * Keeps a bud of the crop planted as a child of the spot, and records when a once-per-save spot is
 * used up. Grow runs from Start, and again each frame for crops that regrow, but does nothing
 * while GetBud finds a live bud. Update then watches that bud and writes the grown key, which
 * AlreadyGrown reads on later attempts to block planting.
 */
#include "player/crops/plant_controller.h"

#include "core/seams/persistence_save.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "player/crops/bud_controller.h"
#include "player/progress/player_manager.h"

namespace player::crops {

SPROUT_REGISTER_COMPONENT(PlantController, engine::Component)

using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;

// Call it before Start: Start runs Grow, which can destroy a spot that still has no crop.
void PlantController::Setup(const progress::CropObject* cropObject, std::string id, bool growOnce) {
    crop = cropObject;
    identifier = std::move(id);
    growOnceSave = growOnce;
}

const std::string& PlantController::GetGrownKey() {
    // Built once per identifier: the spot asks every frame.
    if (!keyBuilt_ || keyFor_ != identifier) {
        keyFor_ = identifier;
        grownKey_ = "plant_" + identifier + "_grown";
        keyBuilt_ = true;
    }
    return grownKey_;
}

// A bud that is itself being destroyed, or whose object is, already counts as gone.
BudController* PlantController::GetBud() const {
    BudController* bud = budController.Get();
    return bud && !bud->IsDestroying() && !bud->gameObject()->IsDestroying() ? bud : nullptr;
}

bool PlantController::AlreadyGrown() {
    if (!growOnceSave) return false;
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    return store && store->GetData(GetGrownKey(), false, false);
}

void PlantController::Start() { Grow(); }

void PlantController::Grow() {
    if (GetBud()) return;
    if (AlreadyGrown()) return;
    if (!crop) {
        DebugPlus::Log("planting spot without a crop: removed", LogTypeGame::Gameplay, this);
        engine::GameObject::Destroy(gameObject());
        return;
    }
    if (const progress::ItemObject* item = crop->DoNotSpawnIfHaveThisItemObject) {
        auto* progress = progress::PlayerManager::Instance();
        if (progress && progress->InventoryContainsItem(item)) return;
    }
    if (!budPrefab) {
        // A regrowing spot comes through here every frame, so the flag, shared with the check
        // below, keeps the log to one line.
        if (!badBudWarned_) {
            badBudWarned_ = true;
            DebugPlus::Log("planting spot without a bud template", LogTypeGame::Gameplay, this);
        }
        return;
    }
    engine::GameObject* object = engine::Instantiate(budPrefab, gameObject());
    BudController* bud = object ? object->GetComponent<BudController>() : nullptr;
    if (!bud) {
        if (!badBudWarned_) {
            badBudWarned_ = true;
            DebugPlus::Log("the bud template '" + budPrefab->name() + "' has no BudController", LogTypeGame::Gameplay,
                           this);
        }
        // Removes the useless copy; otherwise each retry would leave another child behind.
        if (object) engine::GameObject::Destroy(object);
        return;
    }
    object->transform().SetLocalPosition({0, 0, 0});
    budController = bud;
    bud->Setup(crop);
}

void PlantController::Update() {
    if (crop && crop->Regrow) Grow();
    if (!growOnceSave || invalid) return;
    BudController* bud = GetBud();
    // A live bud holds the write back until it has grown and its crop is gone. Grown with the crop
    // still there gives !(true && false), so it returns; once the crop is gone, !(true && true)
    // lets the write through. Having no live bud lets it through too.
    if (bud && !(bud->GetGrown() && !bud->GetCrop())) return;
    if (core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get())
        store->SetData(GetGrownKey(), true, false);
    invalid = true;
}

void PlantController::HashState(engine::StateHasher& hasher) const {
    hasher.AddBool(invalid);
    hasher.AddBool(GetBud() != nullptr);
}

}  // namespace player::crops
