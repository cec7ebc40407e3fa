#pragma once
// An active item: equipped and used, it may heal and it throws a tool
// (described by its ToolProperties).
#include "audio/fmod/fmod_audio.h"
#include "engine/base/math.h"
#include "engine/object/field_traits.h"
#include "engine/render/sprite.h"
#include "engine/scene/template.h"
#include "player/progress/item_object.h"

namespace player::progress {

// The tool that using an active item throws (spawned by the tool code).
struct ToolProperties {
    SPROUT_RECORD(ToolProperties)
public:
    const engine::render::Sprite* Sprite = nullptr;  // the tool's picture
    int Damage = 0;               // 0 or less deals none
    float Knockback = 0;          // length of the knockback vector
    float Lifetime = 1;           // seconds before the thrown tool removes itself
    float Drag = 1;               // linear drag of its body
    float ShakeAmount = 0.125f;   // camera shake when it hurts something
    bool BulletSpawnsOnParent = false;  // the extra projectile starts at the thrower
    bool Pries = false;           // can pry things open
    audio::fmod::FMODAudio Audio;       // played when thrown
    engine::Vec2 Offset{};        // centre of the circular hit area
    float Radius = 0.375f;        // radius of the hit area
    const engine::Template* bulletPrefab = nullptr;      // optional extra projectile
    const engine::Template* acidBulletPrefab = nullptr;  // replaces it while the acid trinket is held

    static void Describe(engine::TypeBuilder<ToolProperties>& t);
};

class ActiveItemObject : public ItemObject {
    SPROUT_ASSET(ActiveItemObject)
public:
    int HealAmount = 0;  // health restored per use; 0 or less does not heal
    player::progress::ToolProperties ToolProperties;

    ItemKind Kind() const override { return ItemKind::Active; }
    static void Describe(engine::TypeBuilder<ActiveItemObject>& t) {
        t.Field("HealAmount", &ActiveItemObject::HealAmount).Field("ToolProperties", &ActiveItemObject::ToolProperties);
    }
};

}  // namespace player::progress
