#pragma once
// Steps the tool-swinging bosses share: the reach test for a swing and the
// facing that follows the aim.
#include "combat/life/enemy_base.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite_renderer.h"

namespace combat::bosses {

// The player within `distance` times the boss's x scale.
inline bool WithinToolReach(const life::EnemyBase& boss, float distance) {
    const life::LifeBase* player = boss.GetPlayerController();
    if (!player) return false;
    const float reach = distance * boss.transform().LocalScale().x;
    return (player->transform().Position().xy() - boss.transform().Position().xy()).SqrLength() <= reach * reach;
}

// Faces along the aim: mirrored and the root turned half round when it points left.
inline void FaceAim(life::LifeBase& boss, engine::GameObject* root, float aimX) {
    if (aimX == 0) return;
    const bool left = aimX < 0;
    if (engine::render::SpriteRenderer* sprite = boss.GetSpriteRenderer()) sprite->flipX = left;
    if (root) root->transform().SetLocalEulerAngles({0, left ? 180.0f : 0.0f, 0});
}

}  // namespace combat::bosses
