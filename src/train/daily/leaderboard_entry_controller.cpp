/*
 * Fills one leaderboard row from one entry, skipping any text or image the template leaves
 * unassigned.
 */
#include "train/daily/leaderboard_entry_controller.h"

#include <string>

#include "engine/object/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "platform/sdk/user_name.h"

namespace train::daily {

SPROUT_REGISTER_COMPONENT(LeaderboardEntryController, engine::Component)

void LeaderboardEntryController::Setup(const engine::services::LeaderboardEntry& entry) {
    if (auto* text = rankText.Get()) text->SetText("#" + std::to_string(entry.rank));
    if (auto* text = usernameText.Get()) {
        // Whatever the template says: a name's "<color=...>" is letters, not markup.
        text->richText = false;
        text->SetText(platform::sdk::PlainUserName(entry.username));
    }
    if (auto* text = killsText.Get()) text->SetText(std::to_string(entry.value));
    // Set both ways, so the highlight is switched off on other players' rows even when the
    // template leaves it active.
    if (auto* image = youBackgroundImage.Get()) image->gameObject()->SetActive(entry.you);
}

}  // namespace train::daily
