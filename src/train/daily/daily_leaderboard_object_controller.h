#pragma once
// DailyLeaderboardObjectController: the station's board of today's daily
// rankings. Without the day's information it removes itself before its first
// frame; otherwise it carries an interaction bubble, and looking at it opens
// the leaderboard popup when no other popup is up.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/object.h"
#include "engine/scene/template.h"

namespace player::character {
class InteractionController;
}

namespace train::daily {

class DailyLeaderboardObjectController : public engine::Component {
    SPROUT_COMPONENT(DailyLeaderboardObjectController)
public:
    engine::Vec3 interactionOffset{};
    const engine::Template* interactionPrefab = nullptr;
    const engine::Template* popupPrefab = nullptr;
    engine::Ref<player::character::InteractionController> interactionController;

    void Start() override;
    void Look();

    static void Describe(engine::TypeBuilder<DailyLeaderboardObjectController>& t) {
        t.Field("interactionOffset", &DailyLeaderboardObjectController::interactionOffset)
            .Field("interactionPrefab", &DailyLeaderboardObjectController::interactionPrefab)
            .Field("popupPrefab", &DailyLeaderboardObjectController::popupPrefab)
            .Method("Look", &DailyLeaderboardObjectController::Look);
    }
};

}  // namespace train::daily
