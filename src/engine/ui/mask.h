#pragma once
// Mask: the element's children are drawn, and hit, only inside its rectangle
// (the bounds of the rectangle on screen, so a rotated mask clips to its
// bounding box). Switching the component off shows them whole again.
// Without `showMaskGraphic` the element's own graphic is not drawn, only used
// as the window.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace engine::ui {

class Mask : public Component {
    SPROUT_COMPONENT(Mask)
public:
    bool showMaskGraphic = true;

    static void Describe(TypeBuilder<Mask>& t) { t.Field("showMaskGraphic", &Mask::showMaskGraphic); }
};

}  // namespace engine::ui
