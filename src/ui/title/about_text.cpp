/*
 * Fills a text with the translated about message, version included. OnEnable subscribes and
 * refreshes at once, which catches a language change made while it was disabled; OnDisable drops
 * the subscription, whose callback holds this object's pointer.
 */
#include "ui/title/about_text.h"

#include <string>

#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/ui/text.h"

namespace ui::title {

SPROUT_REGISTER_COMPONENT(AboutText, engine::Component)

void AboutText::OnEnable() {
    engine::i18n::Localization::Main().JoinLanguageChanged([this](const std::string&) { Refresh(); }, this);
    Refresh();
}

void AboutText::OnDisable() { engine::i18n::Localization::Main().LeaveLanguageChangedOwner(this); }

void AboutText::Refresh() {
    engine::ui::Text* target = text.Get() ? text.Get() : gameObject()->GetComponent<engine::ui::Text>();
    if (!target) return;
    std::string message = engine::i18n::Localization::Main().Translate("popup_options_about_message");
    // The search resumes behind the inserted version: a marker at 4 is replaced and the next
    // search starts at 9.
    for (size_t at = message.find("#####"); at != std::string::npos; at = message.find("#####", at + kVersion.size()))
        message.replace(at, 5, kVersion);
    target->SetText(std::move(message));
}

}  // namespace ui::title
