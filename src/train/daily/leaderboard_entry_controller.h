#pragma once
// LeaderboardEntryController: one row of the leaderboard popup: "#rank",
// the player's name as plain text (other players chose it), the kills, and
// the highlight behind the player's own row.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "engine/services/leaderboards.h"

namespace train::daily {

class LeaderboardEntryController : public engine::Component {
    SPROUT_COMPONENT(LeaderboardEntryController)
public:
    engine::Ref<engine::ui::Text> rankText, usernameText, killsText;
    engine::Ref<engine::ui::Image> youBackgroundImage;

    void Setup(const engine::services::LeaderboardEntry& entry);

    static void Describe(engine::TypeBuilder<LeaderboardEntryController>& t) {
        t.Field("rankText", &LeaderboardEntryController::rankText)
            .Field("usernameText", &LeaderboardEntryController::usernameText)
            .Field("killsText", &LeaderboardEntryController::killsText)
            .Field("youBackgroundImage", &LeaderboardEntryController::youBackgroundImage);
    }
};

}  // namespace train::daily
