#pragma once
// Seams provided by ui/cutscenes (cutscene, boss and get-item popups).
//   CutscenePopups  implemented by the cutscenes module; called by EnemyBase
//                   (a boss's cutscene or boss card), the story page (the
//                   ending cutscene) and the player character (item and
//                   trinket cards).
// Each call creates its popup through GameManager and sets it up, and is
// refused (false) when a popup is already up. A null template means the
// implementer's own (Main's CutscenePopups object holds them); a cutscene is
// named by the Index of its asset in data/assets/Database/Cutscenes/.
#include <string>

#include "core/base/seam.h"

namespace engine {
class Template;
namespace render {
struct Sprite;
}  // namespace render
}  // namespace engine

namespace player::progress {
class ItemObject;
class TrinketObject;
}  // namespace player::progress

namespace combat::life {
class EnemyBase;
}  // namespace combat::life

namespace core::seams {

class CutscenePopups {
public:
    virtual ~CutscenePopups() = default;
    // A story cutscene (a boss met outside the train, the ending).
    virtual bool OpenCutscene(const engine::Template* prefab, const std::string& cutscene) = 0;
    // A boss's story cutscene (named by its Index); the boss card follows it.
    // An implementation that knows no boss cards shows the cutscene alone.
    virtual bool OpenBossCutscene(const engine::Template* prefab, const std::string& cutscene,
                                  combat::life::EnemyBase* boss) {
        (void)boss;
        return OpenCutscene(prefab, cutscene);
    }
    // The card of a boss met in the train.
    virtual bool OpenBoss(const engine::Template* prefab, combat::life::EnemyBase* boss, const std::string& name,
                          const std::string& description, const engine::render::Sprite* portrait) = 0;
    virtual bool OpenGetItem(const engine::Template* prefab, const player::progress::ItemObject* item) = 0;
    virtual bool OpenGetTrinket(const engine::Template* prefab, const player::progress::TrinketObject* trinket) = 0;
};

}  // namespace core::seams

SPROUT_SEAM(CutscenePopups, "ui/cutscenes", "the cutscenes module")
