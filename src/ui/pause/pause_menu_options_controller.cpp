#include "ui/pause/pause_menu_options_controller.h"

#include "engine/base/utf8.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/ui/event_system.h"
#include "engine/ui/text.h"
#include "ui/pause/menu_input.h"

namespace ui::pause {

SPROUT_REGISTER_COMPONENT(PauseMenuOptionsController, PauseMenuBase)

void PauseMenuOptionsController::Describe(engine::TypeBuilder<PauseMenuOptionsController>& t) {
    using C = PauseMenuOptionsController;
    t.Field("saveAndQuitIndex", &C::saveAndQuitIndex)
        .Field("eventSystem", &C::eventSystem)
        .Field("defaultButton", &C::defaultButton)
        .Field("quitText", &C::quitText);
}

void PauseMenuOptionsController::Setup() {
    if (auto* text = quitText.Get(); text && !saveAndQuitIndex.empty())
        text->SetText(engine::utf8::ToLower(engine::i18n::Localization::Main().Translate(saveAndQuitIndex)));
}

void PauseMenuOptionsController::Refresh() {
    engine::ui::EventSystem* events = eventSystem.Get() ? eventSystem.Get() : engine::ui::EventSystem::Current();
    // Only for a pad: on the keyboard Return is also the pause key, and a focused
    // button would take the same press that closes the menu.
    if (!events || !MenuHasPad()) return;
    if (!events->currentSelectedGameObject())
        if (auto* button = defaultButton.Get()) events->SetSelectedGameObject(button);
}

}  // namespace ui::pause
