#include "platform/achievements/achievements_list_text.h"

#include "engine/i18n/localization.h"
#include "engine/services/services.h"
#include "engine/ui/text.h"
#include "platform/achievements/achievements_list.h"

namespace platform::achievements {

SPROUT_REGISTER_COMPONENT(AchievementsListText, engine::Component)

namespace {
std::string Readable(const std::string& key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '_') out += ' ';
        else out += out.empty() ? c : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}
}  // namespace

std::string AchievementsListText::UnlockedLines() {
    std::string lines;
    auto* services = engine::services::Services::Current();
    if (!services) return lines;
    const engine::services::LocalAchievements& platform = services->LocalAchievementsStandIn();
    for (const AchievementEntry& e : AchievementsList::All()) {
        if (e.idPlatform.empty() || !platform.IsUnlocked(e.idPlatform)) continue;
        if (!lines.empty()) lines += '\n';
        lines += Readable(e.key);
    }
    return lines;
}

void AchievementsListText::Refresh() {
    auto* text = gameObject()->GetComponent<engine::ui::Text>();
    if (!text) return;
    auto& terms = engine::i18n::Localization::Main();
    std::string lines = UnlockedLines();
    text->SetText(terms.Translate(titleTerm) + "\n" + (lines.empty() ? terms.Translate(noneTerm) : lines));
}

}  // namespace platform::achievements
