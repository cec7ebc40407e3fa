#pragma once
// Seams provided by player/progress.
//   PlayerLifeState  implemented by PlayerManager; called by GameManager
//                    (IsPlayerDead()).
#include "core/base/seam.h"

namespace core::seams {

// The player's lasting state (PlayerManager).
class PlayerLifeState {
public:
    virtual ~PlayerLifeState() = default;
    virtual bool GetDead() = 0;
};

}  // namespace core::seams

SPROUT_SEAM(PlayerLifeState, "player/progress", "PlayerManager")

namespace core::seams {
// False without a player manager.
inline bool IsPlayerDead() {
    PlayerLifeState* s = base::Seam<PlayerLifeState>::Get();
    return s && s->GetDead();
}
}  // namespace core::seams
