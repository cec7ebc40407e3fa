/*
 * Fills a Text with the translation of a term and steps the shared Localization through its
 * languages. Next() changes the language on Localization::Main(), and enabled LocalizedTexts
 * subscribed there run Refresh() again.
 */
#include "engine/ui/localized_text.h"

#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/ui/text.h"

namespace engine::ui {

SPROUT_REGISTER_COMPONENT(LocalizedText, engine::Component)
SPROUT_REGISTER_COMPONENT(LanguageCycler, engine::Component)

void LocalizedText::Describe(TypeBuilder<LocalizedText>& t) {
    t.Field("term", &LocalizedText::term)
        .Field("textCase", &LocalizedText::textCase)
        .Method("SetTerm", &LocalizedText::SetTerm)
        .Method("Refresh", &LocalizedText::Refresh);
}

void LocalizedText::SetTerm(std::string t) {
    term = std::move(t);
    Refresh();
}

void LocalizedText::Refresh() {
    auto* text = gameObject()->GetComponent<Text>();
    if (!text) return;
    const std::string& translated = i18n::Localization::Main().Translate(term);
    switch (textCase) {
        case TextCase::AsWritten: text->SetText(translated); break;
        case TextCase::Lower: text->SetText(i18n::ToLower(translated)); break;
        case TextCase::Upper: text->SetText(i18n::ToUpper(translated)); break;
    }
}

void LocalizedText::OnEnable() {
    if (!gameObject()->GetComponent<Text>()) log::Warning("LocalizedText on \"" + gameObject()->Path() + "\" has no Text to fill");
    // Refreshing here picks up a language change made while the component was disabled and had no
    // subscription. The callback below captures this, so OnDisable has to end the subscription.
    Refresh();
    subscription_ = i18n::LanguageSubscription(i18n::Localization::Main(), [this](const std::string&) { Refresh(); });
}

void LocalizedText::OnDisable() { subscription_.Reset(); }

void LanguageCycler::Next() {
    auto& loc = i18n::Localization::Main();
    const auto& languages = loc.Languages();
    if (languages.empty()) return;
    // Wraps round: with three languages, index 2 gives (2 + 1) % 3 = 0. The empty check above
    // prevents a modulo by zero.
    const int next = (loc.CurrentLanguageIndex() + 1) % static_cast<int>(languages.size());
    loc.SetLanguage(languages[static_cast<size_t>(next)]);
}

}  // namespace engine::ui
