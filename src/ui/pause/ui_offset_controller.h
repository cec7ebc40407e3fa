#pragma once
// UIOffsetController: a background pattern that scrolls inside its image at
// OffsetSpeed (sprite sizes per second, unscaled time), shown only while the
// patterns option is on.
#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class Image;
}

namespace ui::pause {

class UIOffsetController : public engine::Component {
    SPROUT_COMPONENT(UIOffsetController)
public:
    static constexpr const char* kOffsetProperty = "_OffsetAmount";

    engine::Vec2 OffsetSpeed{0.1f, 0.1f};
    bool startActive = true;
    engine::Ref<engine::ui::Image> image;  // default: the image on this object

    bool IsRunning = true;
    engine::Vec2 offsetPosition{};

    void Awake() override;
    void Update() override;
    void ResetPosition();

    static void Describe(engine::TypeBuilder<UIOffsetController>& t);

private:
    void Apply();
};

}  // namespace ui::pause
