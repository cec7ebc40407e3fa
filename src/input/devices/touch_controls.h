#pragma once
// The root of the on-screen touch controls in a gameplay interface. It
// joins the device manager's touch objects (so its direct children, the
// stick and the buttons, show only while no pad is connected and no popup
// or menu hides them), hands the device manager the pictures of the use
// and interact buttons, and points the touch controls at the game's action
// set. When destroyed (its scene unloads) it leaves the device manager.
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

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<TouchControls>& t) {
        t.Field("attackPicture", &TouchControls::attackPicture).Field("interactPicture", &TouchControls::interactPicture);
    }

private:
    void Register();
    bool registered_ = false;
};

}  // namespace input::devices
