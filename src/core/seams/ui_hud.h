#pragma once
// Seams provided by ui/hud (the gameplay interface).
//   BossHealthBar  implemented by BossHealthBarController; called by GameManager (ConnectBoss, GetBoss).
//   DeathOverlay   implemented by DeathOverlayController; called by GameManager (DisplayDeath).
#include <string>

#include "core/base/seam.h"

namespace engine::render {
struct Sprite;
}  // namespace engine::render

namespace combat::life {
class EnemyBase;
}  // namespace combat::life

namespace core::seams {

// The boss health bar of the gameplay interface (BossHealthBarController).
class BossHealthBar {
public:
    virtual ~BossHealthBar() = default;
    virtual void ConnectBoss(combat::life::EnemyBase* boss) = 0;
    virtual combat::life::EnemyBase* GetBoss() const = 0;
};

// The death announcement of the gameplay interface (DeathOverlayController).
class DeathOverlay {
public:
    virtual ~DeathOverlay() = default;
    // Shows the character's picture and the translation of the term.
    virtual void Display(const engine::render::Sprite* character, const std::string& deathMessageTerm) = 0;
};

}  // namespace core::seams

SPROUT_SEAM(BossHealthBar, "ui/hud", "BossHealthBarController")
SPROUT_SEAM(DeathOverlay, "ui/hud", "DeathOverlayController")
