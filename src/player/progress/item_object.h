#pragma once
// Things the player can own: the item base of the four kinds (active, key,
// hat, heart; each in its own file). Items are read-only assets compared by
// identity; what changes (picked up, in which inventory) lives in the save
// store under keys built from the item's Index.
#include <string>

#include "engine/object/field_traits.h"
#include "engine/render/sprite.h"
#include "engine/scene/asset.h"
#include "player/progress/index_cache.h"

namespace player::progress {

enum class ItemKind { Active, Key, Hat, Heart };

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

}  // namespace player::progress
