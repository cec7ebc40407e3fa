#pragma once
// PauseMenuDocumentsController: the documents tab. One line per document of
// the player, in order (torn ones named, the others hidden); the vertical
// input scrolls the list with an eased speed.
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "ui/pause/pause_menu_base.h"

namespace engine {
class Template;
namespace ui {
class RectTransform;
}
}  // namespace engine

namespace ui::pause {

class DocumentController;

class PauseMenuDocumentsController : public PauseMenuBase {
    SPROUT_COMPONENT(PauseMenuDocumentsController)
public:
    float inputScrollSpeed = 50;
    float acceleration = 8;
    audio::fmod::FMODAudio scrollSound;
    engine::Ref<engine::ui::RectTransform> content;
    const engine::Template* documentPrefab = nullptr;

    float scrollSpeed = 0;
    std::vector<engine::Ref<DocumentController>> documentObjects;

    void Setup() override;
    void Refresh() override;
    // One approach step of the scroll speed towards `target`.
    void ChangeScrollSpeed(float target);

    static void Describe(engine::TypeBuilder<PauseMenuDocumentsController>& t);
};

}  // namespace ui::pause
