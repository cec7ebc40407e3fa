/*
 * Picks a weighted random entry from a loot table and can spawn it. GetDrop sums the weights,
 * draws one number below that sum and walks the entries until the running total passes it;
 * SpawnDrop instantiates the result.
 */
#include "player/progress/loot_table_object.h"

#include <climits>
#include <cstdint>
#include <string>

#include "engine/base/log.h"

namespace player::progress {

SPROUT_REGISTER_RECORD(Loot)
SPROUT_REGISTER_ASSET(LootTableObject, engine::Asset)

namespace {
// Sum of the effective weights, held at INT_MAX so the draw range stays an int.
int TotalChances(const std::vector<Loot>& loot) {
    std::int64_t total = 0;
    for (const Loot& entry : loot) {
        total += LootTableObject::EffectiveChances(entry);
        // Stopping here also keeps the 64-bit sum far from overflow.
        if (total >= INT_MAX) return INT_MAX;
    }
    return static_cast<int>(total);
}
}  // namespace

const engine::Template* LootTableObject::GetDrop(engine::Random& random) const {
    const int total = TotalChances(Loot);
    if (total <= 0) return nullptr;  // nothing to draw from: no draw at all
    const int r = random.RangeInt(0, total);
    std::int64_t running = 0;
    for (const player::progress::Loot& entry : Loot) {
        running += EffectiveChances(entry);
        // With weights 3, 0 and 1 the running totals are 3, 3 and 4: a draw of 2 takes the first
        // entry and 3 takes the last. A zero weight never raises the total, so it cannot be
        // picked.
        if (running > r) return entry.Prefab;
    }
    return nullptr;
}

engine::GameObject* LootTableObject::SpawnDrop(engine::Vec3 position, engine::Vec3 eulerAngles,
                                               const engine::Template* forcedDrop) const {
    // A forced drop skips the draw and leaves the shared generator untouched.
    const engine::Template* drop = forcedDrop ? forcedDrop : GetDrop();
    if (!drop) return nullptr;
    return engine::Instantiate(drop, position, eulerAngles, nullptr);
}

void LootTableObject::OnLoaded() {
    bool negative = false;
    std::int64_t total = 0;
    for (const player::progress::Loot& entry : Loot) {
        negative |= entry.Chances < 0;
        total += EffectiveChances(entry);
    }
    if (negative) engine::log::Warning("loot table " + Path() + ": negative Chances count as 0");
    if (total > INT_MAX) engine::log::Warning("loot table " + Path() + ": the weights add up past the largest int; the last entries are cut short");
}

}  // namespace player::progress
