#pragma once
// MessagePopupOpener: opens the death popup and the toasts for the modules
// built before this one (the player character). Placed in the Main scene;
// connects the MessagePopups seam when it wakes.
#include <functional>

#include "core/seams/ui_messages.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace ui::messages {

class MessagePopupOpener : public engine::Component, public core::seams::MessagePopups {
    SPROUT_COMPONENT(MessagePopupOpener)
public:
    bool OpenDeath(const engine::Template* prefab) override;
    bool OpenToast(const engine::Template* prefab, const core::seams::Toast& toast) override;

    // The same, for any caller: false when refused (a popup is up, no
    // spawner, or the template holds no popup of that kind).
    static bool OpenDeathPopup(const engine::Template* prefab);
    static bool OpenToastPopup(const engine::Template* prefab, const core::seams::Toast& toast);
    static bool OpenToastAnswerPopup(const engine::Template* prefab, const core::seams::Toast& toast,
                                     std::function<void()> first, std::function<void()> second,
                                     std::function<void()> back);

    void Awake() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<MessagePopupOpener>& t) { (void)t; }
};

}  // namespace ui::messages
