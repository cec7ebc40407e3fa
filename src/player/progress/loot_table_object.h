#pragma once
// Weighted loot tables: what an enemy, crate or boss drops when it goes.
#include <vector>

#include "engine/base/math.h"
#include "engine/object/field_traits.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "engine/time/random.h"

namespace player::progress {

// One entry of a table. A null Prefab is a legal outcome: it drops nothing
// with its own weight.
struct Loot {
    SPROUT_RECORD(Loot)
public:
    const engine::Template* Prefab = nullptr;
    int Chances = 1;  // the weight; negative weights count as 0

    static void Describe(engine::TypeBuilder<Loot>& t) { t.Field("Prefab", &Loot::Prefab).Field("Chances", &Loot::Chances); }
};

class LootTableObject : public engine::Asset {
    SPROUT_ASSET(LootTableObject)
public:
    std::vector<player::progress::Loot> Loot;

    // Entry i is chosen with probability max(Chances_i, 0) / T, where T is the
    // sum of those weights. An empty table, or one whose weights add up to 0,
    // drops nothing and draws nothing from the generator.
    const engine::Template* GetDrop() const { return GetDrop(engine::Random::Shared()); }
    const engine::Template* GetDrop(engine::Random& random) const;
    // Spawns `forcedDrop` when given, else what GetDrop() decides, at the given
    // place with no parent (so it joins the active scene). Null when nothing drops.
    engine::GameObject* SpawnDrop(engine::Vec3 position, engine::Vec3 eulerAngles,
                                  const engine::Template* forcedDrop = nullptr) const;

    // The weight an entry really carries (negative counts as 0).
    static int EffectiveChances(const player::progress::Loot& entry) { return entry.Chances > 0 ? entry.Chances : 0; }

    void OnLoaded() override;
    static void Describe(engine::TypeBuilder<LootTableObject>& t) { t.Field("Loot", &LootTableObject::Loot); }
};

}  // namespace player::progress
