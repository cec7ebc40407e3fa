/*
 * Mirrors the train manager's held trinkets as child icons. Start and each Update call Refresh,
 * which compares the two counts and, when they differ, destroys the old icons and builds the row
 * anew: with 3 held and 2 shown, 2 go and 3 are made.
 */
#include "train/trinkets/trinkets_controller.h"

#include "engine/object/game_object.h"
#include "engine/render/sprite.h"
#include "engine/ui/image.h"
#include "player/progress/trinket_object.h"
#include "train/run/train_manager.h"

namespace train::trinkets {

SPROUT_REGISTER_COMPONENT(TrinketsController, engine::Component)

void TrinketsController::Describe(engine::TypeBuilder<TrinketsController>& t) {
    t.Field("trinketPrefab", &TrinketsController::trinketPrefab);
}

void TrinketsController::Start() {
    // Saves reallocating for the first 16 icons; it is no limit on the row.
    trinketImages.reserve(16);
    Refresh(true);
}

void TrinketsController::Update() { Refresh(false); }

void TrinketsController::Refresh(bool) {
    if (!trinketPrefab) return;
    train::run::TrainManager* train = train::run::TrainManager::Instance();
    // Stands in for the held list when there is no train manager, so icons still on the row are
    // removed.
    static const std::vector<const player::progress::TrinketObject*> kNone;
    const auto& held = train ? train->GetHeldTrinkets() : kNone;
    if (held.size() == trinketImages.size()) return;
    for (auto& icon : trinketImages)
        if (engine::GameObject* go = icon.Get()) engine::GameObject::Destroy(go);
    trinketImages.clear();
    for (const player::progress::TrinketObject* trinket : held) {
        engine::GameObject* icon = engine::Instantiate(trinketPrefab, gameObject());
        if (!icon) continue;
        trinketImages.emplace_back(icon);
        if (auto* image = icon->GetComponentInChildren<engine::ui::Image>(true))
            image->SetSprite(trinket && trinket->Icon ? trinket->Icon->name : std::string());
    }
}

}  // namespace train::trinkets
