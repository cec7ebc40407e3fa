#pragma once
// Things the player can own: the item base and its four kinds, and the tool
// an active item throws. Items are read-only assets compared by identity; what
// changes (picked up, in which inventory) lives in the save store under keys
// built from the item's Index.
#include <string>

#include "audio/fmod/fmod_audio.h"
#include "engine/base/math.h"
#include "engine/object/field_traits.h"
#include "engine/render/sprite.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "player/progress/index_cache.h"

namespace player::progress {

enum class ItemKind { Active, Key, Hat, Heart };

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

class ItemObject : public engine::Asset {
    SPROUT_ASSET(ItemObject)
public:
    std::string Index;    // identifier in save keys, terms, achievements and inventory slots
    const engine::render::Sprite* Sprite = nullptr;  // drawn in the world, on the head (hats), on shop pedestals
    const engine::render::Sprite* Icon = nullptr;    // drawn in interface images
    bool OnlyOne = false; // unique: once picked up it never spawns again

    virtual ItemKind Kind() const = 0;

    // False for a unique item that was picked up or is held now.
    bool CanSpawn() const;
    // Marks a unique item as picked up (before it enters an inventory).
    void Pickup() const;
    std::string GetName() const;
    std::string GetDescription() const;
    // "ITEM_" + the Index in upper case.
    const std::string& GetAchievementIndex() const;

    // "item_" + Index + "_picked_up".
    const std::string& PickedUpKey() const;
    const std::string& NameTerm() const;         // "item_" + Index + "_name"
    const std::string& DescriptionTerm() const;  // "item_" + Index + "_description"

    void OnLoaded() override { Refresh(); }
    static void Describe(engine::TypeBuilder<ItemObject>& t);

private:
    // The derived texts, rebuilt whenever Index differs from the one they were built for.
    void Refresh() const;
    mutable IndexCache cache_;
    mutable std::string pickedUpKey_, nameTerm_, descriptionTerm_, achievementIndex_;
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

class KeyItemObject : public ItemObject {
    SPROUT_ASSET(KeyItemObject)
public:
    ItemKind Kind() const override { return ItemKind::Key; }
};

class HatItemObject : public ItemObject {
    SPROUT_ASSET(HatItemObject)
public:
    bool HidesHair = false;      // hair (and the portrait's leaves) hidden while worn
    bool HidesHat = false;       // the normal hat layer is hidden
    bool OverlayHat = false;     // drawn on the overlay hat layer instead of the normal one
    const engine::render::Sprite* DisplaySprite = nullptr;  // pause-menu portrait picture; none keeps the default
    bool Obtainable = false;     // counts towards all-hats and the completion percentage

    ItemKind Kind() const override { return ItemKind::Hat; }
    static void Describe(engine::TypeBuilder<HatItemObject>& t) {
        t.Field("HidesHair", &HatItemObject::HidesHair)
            .Field("HidesHat", &HatItemObject::HidesHat)
            .Field("OverlayHat", &HatItemObject::OverlayHat)
            .Field("DisplaySprite", &HatItemObject::DisplaySprite)
            .Field("Obtainable", &HatItemObject::Obtainable);
    }
};

// Picking one up adds a heart container instead of entering an inventory.
class HeartItemObject : public ItemObject {
    SPROUT_ASSET(HeartItemObject)
public:
    ItemKind Kind() const override { return ItemKind::Heart; }
};

}  // namespace player::progress
