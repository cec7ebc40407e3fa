#pragma once
// The root of the on-screen touch controls in a gameplay interface. It
// joins the device manager's touch objects (so its direct children, the
// stick and the buttons, show only while no pad is connected and no popup
// or menu hides them), hands the device manager the pictures of the use
// and interact buttons, and points the touch controls at the game's action
// set. When destroyed (its scene unloads) it leaves the device manager.
//
// On a device without a touch screen the controls are not drawn until a
// finger first touches the screen (a keyboard player on a desktop never sees
// a stick they cannot use). Drawing only: they stay active, count and work.
//
//   {"type": "TouchControls", "attackPicture": "./Use/Icon", "interactPicture": "./Interact/Icon"}
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class Image;
}

namespace input::devices {

class TouchControls : public engine::Component {
    SPROUT_COMPONENT(TouchControls)
public:
    engine::Ref<engine::ui::Image> attackPicture;    // the use-item button's picture
    engine::Ref<engine::ui::Image> interactPicture;  // the interact button's picture

    bool IsRegistered() const { return registered_; }
    // False while the controls are kept from being drawn.
    bool IsDrawn() const { return drawn_; }

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<TouchControls>& t) {
        t.Field("attackPicture", &TouchControls::attackPicture).Field("interactPicture", &TouchControls::interactPicture);
    }

private:
    void Register();
    void UpdateDrawing();
    bool registered_ = false;
    bool drawn_ = true;
    bool touched_ = false;  // a finger has touched the screen this run
};

}  // namespace input::devices
