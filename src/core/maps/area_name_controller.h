#pragma once
// The banner that names the area when the player enters a map of another
// name: shown at its start, closed after a while on scaled time (with a fade
// on unscaled time), and at once while the game is paused.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class CanvasGroup;
class Text;
}  // namespace engine::ui

namespace core::maps {

class AreaNameController : public engine::Component {
    SPROUT_COMPONENT(AreaNameController)
public:
    float timer = 2.5f;  // seconds shown (scaled time)
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;  // the panel
    float closeTime = 0.5f;                             // its closing fade (unscaled)
    engine::tween::Ease closeEase = engine::tween::Ease::Linear;
    bool needsToClose = false;

    void Start() override;
    void Update() override;
    bool IsOpen() const { return open_; }
    const std::string& ShownName() const { return shown_; }

    static void Describe(engine::TypeBuilder<AreaNameController>& t);

private:
    void OpenPanel();
    void ClosePanel(bool instant);
    float left_ = 0;
    bool open_ = false;
    std::string shown_;
};

}  // namespace core::maps
