#pragma once
// SpeedrunTimerController: the speedrun time, shown only while the speedrun
// option is 1: the status in lower case (nothing while the run goes on), then,
// unless the run failed, the time on the next line. The status is translated
// only when it changes, and the text is set only when it reads differently.
#include <string>

#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class Text;
}  // namespace engine::ui

namespace ui::hud {

class SpeedrunTimerController : public engine::Component {
    SPROUT_COMPONENT(SpeedrunTimerController)
public:
    engine::Ref<engine::ui::Text> text;

    void Awake() override;
    void Update() override;
    // What shows for a lower-case status text, whether the run failed, and the time text.
    static void Compose(std::string& out, const std::string& status, bool failed, const char* time);

    static void Describe(engine::TypeBuilder<SpeedrunTimerController>& t);

private:
    int status_ = -1;
    std::string statusText_;
    std::string shown_;
    std::string next_;
};

}  // namespace ui::hud
