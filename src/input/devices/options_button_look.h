#pragma once
// What SetSelectButtonForJoystickOptions needs from the options screens'
// button (implemented there): its two label colours and a look refresh.
#include "engine/base/math.h"

namespace input::devices {

class OptionsButtonLook {
public:
    virtual ~OptionsButtonLook() = default;
    virtual engine::Color GetSelectedColor() const = 0;
    virtual void SetSelectedColor(engine::Color color) = 0;
    virtual engine::Color GetDeselectedColor() const = 0;
    virtual void RefreshLook() = 0;
};

}  // namespace input::devices
