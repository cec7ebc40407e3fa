#pragma once
// Seams provided by ui/dialogue.
//   DialoguePopups  implemented by DialoguePopupOpener (in Main); called by EnemyBase
//                   (an enemy's or boss's lines).
// The call creates the dialogue popup through GameManager and sets it up, and
// is refused (false) when a popup is already up.
#include <string>

#include "core/base/seam.h"

namespace engine {
class Template;
namespace render {
struct Sprite;
}  // namespace render
}  // namespace engine

namespace core::seams {

class DialoguePopups {
public:
    virtual ~DialoguePopups() = default;
    // `dialogue` is the dialogue's term index; `big` picks the large speaker portrait.
    virtual bool OpenDialogue(const engine::Template* prefab, const std::string& dialogue, const std::string& name,
                              const engine::render::Sprite* portrait, const engine::render::Sprite* pattern,
                              bool big) = 0;
};

}  // namespace core::seams

SPROUT_SEAM(DialoguePopups, "ui/dialogue", "DialoguePopupOpener")
