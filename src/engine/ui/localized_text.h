#pragma once
// LocalizedText: keeps the Text on its object showing the translation of
// `term` in the current language, also after the language changes.
#include <cstdint>
#include <string>

#include "engine/i18n/localization.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace engine::ui {

enum class TextCase : std::uint8_t { AsWritten, Lower, Upper };

class LocalizedText : public Component {
    SPROUT_COMPONENT(LocalizedText)
public:
    std::string term;
    TextCase textCase = TextCase::AsWritten;

    void SetTerm(std::string t);
    // Writes the translation into the Text now.
    void Refresh();

    void OnEnable() override;
    void OnDisable() override;

    static void Describe(TypeBuilder<LocalizedText>& t);

private:
    i18n::LanguageSubscription subscription_;
};

// LanguageCycler: Next() switches to the next language in the table (after
// the last, the first); for a language button made in data.
class LanguageCycler : public Component {
    SPROUT_COMPONENT(LanguageCycler)
public:
    void Next();
    static void Describe(TypeBuilder<LanguageCycler>& t) { t.Method("Next", &LanguageCycler::Next); }
};

}  // namespace engine::ui

namespace engine {
template <>
struct EnumNames<ui::TextCase> {
    static constexpr std::array names{"AsWritten", "Lower", "Upper"};
};
}  // namespace engine
