#pragma once
// The colour components of menu elements turn an element's "selected" look
// off for touch players, so no stale highlight shows, and back on the moment
// a pad connects. This is their shared part: it remembers a colour at start
// and applies the rule then and on every change of the joystick flag.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/event.h"

namespace input::devices {

class JoystickColorBase : public engine::Component {
public:
    engine::Color oldColor;

    void Start() override;
    void OnDestroy() override;

protected:
    virtual bool Remember() = 0;         // false when the element is missing
    virtual void Apply(bool joystick) = 0;

private:
    engine::ListenerToken token_ = 0;
    bool subscribed_ = false;
    bool ready_ = false;
};

}  // namespace input::devices
