/*
 * Registers the active item asset and its tool record, and lists the record's fields by name for
 * the engine's type description.
 */
#include "player/progress/active_item_object.h"

namespace player::progress {

SPROUT_REGISTER_RECORD(ToolProperties)
SPROUT_REGISTER_ASSET(ActiveItemObject, ItemObject)

void ToolProperties::Describe(engine::TypeBuilder<ToolProperties>& t) {
    // Each string names the member it is paired with; a member added to the struct needs its own
    // entry here to be part of the description.
    t.Field("Sprite", &ToolProperties::Sprite)
        .Field("Damage", &ToolProperties::Damage)
        .Field("Knockback", &ToolProperties::Knockback)
        .Field("Lifetime", &ToolProperties::Lifetime)
        .Field("Drag", &ToolProperties::Drag)
        .Field("ShakeAmount", &ToolProperties::ShakeAmount)
        .Field("BulletSpawnsOnParent", &ToolProperties::BulletSpawnsOnParent)
        .Field("Pries", &ToolProperties::Pries)
        .Field("Audio", &ToolProperties::Audio)
        .Field("Offset", &ToolProperties::Offset)
        .Field("Radius", &ToolProperties::Radius)
        .Field("bulletPrefab", &ToolProperties::bulletPrefab)
        .Field("acidBulletPrefab", &ToolProperties::acidBulletPrefab);
}

}  // namespace player::progress
