#pragma once
// Sizes a touch button for the device and keeps it inside the safe area.
// Before its first frame: the button's offset (its anchored position) and
// its picture size are multiplied by the touch size coefficient; the scaled
// offset is kept as `startOffset`, and the button is placed at `startOffset`
// moved by the safe-area insets on the sides of its anchor (a bottom-right
// button moves left by the right inset and up by the bottom one; a centred
// one never moves). Whenever the safe area changes it is placed again from
// `startOffset`.
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::touch {
class OnScreenButton;
}

namespace input::devices {

class SetFixedSizeTouchButton : public engine::Component {
    SPROUT_COMPONENT(SetFixedSizeTouchButton)
public:
    engine::Ref<engine::touch::OnScreenButton> touchButton;  // none: the one on this object
    engine::Vec2 startOffset;                                // the offset after scaling

    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<SetFixedSizeTouchButton>& t) {
        t.Field("touchButton", &SetFixedSizeTouchButton::touchButton)
            .Field("startOffset", &SetFixedSizeTouchButton::startOffset);
    }

private:
    void Place();

    bool started_ = false;
    engine::Rect appliedArea_;
    engine::Vec2 appliedScreen_, appliedUiScreen_;
};

}  // namespace input::devices
