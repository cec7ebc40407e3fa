#pragma once
// A scene object's share of the on-screen touch controls' visibility: before
// its first frame it asks the device manager to show (or hide) them, and on
// destruction it can take that request back. The gameplay interface carries
// one that shows them, balancing the device manager's own hide at start.
#include "engine/object/field_traits.h"

namespace input::devices {

class SetViewTouchStick : public engine::Component {
    SPROUT_COMPONENT(SetViewTouchStick)
public:
    bool isEnable = true;
    bool isDeactivateOnDestroy = false;
    bool isRunOnlyEditor = false;
    bool thisIsEditor = false;  // there is no editor build: stays false

    void Start() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<SetViewTouchStick>& t) {
        t.Field("isEnable", &SetViewTouchStick::isEnable)
            .Field("isDeactivateOnDestroy", &SetViewTouchStick::isDeactivateOnDestroy)
            .Field("isRunOnlyEditor", &SetViewTouchStick::isRunOnlyEditor)
            .Field("thisIsEditor", &SetViewTouchStick::thisIsEditor);
    }

private:
    bool Applies() const { return !isRunOnlyEditor || thisIsEditor; }
    bool requested_ = false;  // only a request made is taken back
};

}  // namespace input::devices
