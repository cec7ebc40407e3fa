#pragma once
// CutscenePopupOpener: opens the cutscene, boss card and get-item popups for
// the modules built before this one (a boss's introduction, the story page,
// the player character picking up an item or unlocking a trinket). Placed in
// the Main and Plot scenes; connects the CutscenePopups seam when it wakes. A
// caller that names no template gets the opener's own.
#include <string>

#include "core/seams/ui_cutscenes.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace player::progress {
class Cutscene;
}  // namespace player::progress

namespace ui::cutscenes {

using player::progress::Cutscene;

class CutscenePopupOpener : public engine::Component, public core::seams::CutscenePopups {
    SPROUT_COMPONENT(CutscenePopupOpener)
public:
    const engine::Template* cutscenePopupPrefab = nullptr;
    const engine::Template* bossPopupPrefab = nullptr;
    const engine::Template* getItemPopupPrefab = nullptr;

    bool OpenCutscene(const engine::Template* prefab, const std::string& cutscene) override;
    bool OpenBossCutscene(const engine::Template* prefab, const std::string& cutscene,
                          combat::life::EnemyBase* boss) override;
    bool OpenBoss(const engine::Template* prefab, combat::life::EnemyBase* boss, const std::string& name,
                  const std::string& description, const engine::render::Sprite* portrait) override;
    bool OpenGetItem(const engine::Template* prefab, const player::progress::ItemObject* item) override;
    bool OpenGetTrinket(const engine::Template* prefab, const player::progress::TrinketObject* trinket) override;

    // The same for any caller; a null template is the connected opener's.
    // False when refused: a popup is up, no spawner, no template, or the
    // template holds no popup of that kind. A cutscene that is missing or has
    // no frames is logged (once per name) and ends at once, going on to the
    // boss card when it introduced a boss.
    static bool OpenCutscenePopup(const engine::Template* prefab, const Cutscene* cutscene,
                                  combat::life::EnemyBase* boss);
    static bool OpenBossPopup(const engine::Template* prefab, combat::life::EnemyBase* boss, const std::string& name,
                              const std::string& description, const engine::render::Sprite* portrait);
    static bool OpenGetItemPopup(const engine::Template* prefab, const player::progress::ItemObject* item);
    static bool OpenGetTrinketPopup(const engine::Template* prefab, const player::progress::TrinketObject* trinket);

    void Awake() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<CutscenePopupOpener>& t) {
        t.Field("cutscenePopupPrefab", &CutscenePopupOpener::cutscenePopupPrefab)
            .Field("bossPopupPrefab", &CutscenePopupOpener::bossPopupPrefab)
            .Field("getItemPopupPrefab", &CutscenePopupOpener::getItemPopupPrefab);
    }

private:
    bool OpenNamed(const engine::Template* prefab, const std::string& cutscene, combat::life::EnemyBase* boss);
};

}  // namespace ui::cutscenes
