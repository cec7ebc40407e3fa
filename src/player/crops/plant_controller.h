#pragma once
// PlantController: a planting spot. It plants a bud of its crop as a child
// (again whenever the bud is gone, for crops that regrow). A spot that grows
// once per save writes "plant_" + identifier + "_grown" once its crop has
// been grown and used up, and plants nothing after that.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"
#include "player/progress/crop_object.h"

namespace player::crops {

class BudController;

class PlantController : public engine::Component {
    SPROUT_COMPONENT(PlantController)
public:
    const progress::CropObject* crop = nullptr;
    std::string identifier;
    bool growOnceSave = false;
    const engine::Template* budPrefab = nullptr;
    engine::Ref<BudController> budController;  // the current bud
    bool invalid = false;                      // the grown key has been written

    // For spots made by code (a boss's reward spot).
    void Setup(const progress::CropObject* cropObject, std::string id, bool growOnce);
    void Grow();
    // "plant_" + identifier + "_grown".
    const std::string& GetGrownKey();
    BudController* GetBud() const;

    void Start() override;
    void Update() override;
    void HashState(engine::StateHasher& hasher) const override;

    static void Describe(engine::TypeBuilder<PlantController>& t) {
        t.Field("crop", &PlantController::crop)
            .Field("identifier", &PlantController::identifier)
            .Field("growOnceSave", &PlantController::growOnceSave)
            .Field("budPrefab", &PlantController::budPrefab)
            .Method("Grow", &PlantController::Grow);
    }

private:
    bool AlreadyGrown();
    std::string grownKey_;
    std::string keyFor_;
    bool keyBuilt_ = false;
    bool badBudWarned_ = false;
};

}  // namespace player::crops
