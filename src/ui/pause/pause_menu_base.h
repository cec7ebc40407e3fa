#pragma once
// PauseMenuBase: the panel of one pause-menu tab. Setup runs when the tab
// becomes active, Refresh every frame while it is; both do nothing here.
// DisplayPrompts shows the tab's on-screen prompts.
#include <vector>

#include "core/seams/core_popups.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace ui::pause {

class PauseMenuBase : public engine::Component {
    SPROUT_COMPONENT(PauseMenuBase)
public:
    std::vector<core::seams::Prompt> prompts;

    virtual void Setup() {}
    virtual void Refresh() {}
    void DisplayPrompts();

    static void Describe(engine::TypeBuilder<PauseMenuBase>& t);

private:
    std::vector<const core::seams::Prompt*> shown_;
};

}  // namespace ui::pause
