/*
 * Builds the text of unlocked achievements from three sources: the table for order and
 * identifiers, the local achievements record for what is unlocked, and the localization for names.
 * Refresh puts a translated heading on top and falls back to noneTerm when UnlockedLines returns
 * nothing, which happens both without services and with no unlocks.
 */
#include "platform/achievements/achievements_list_text.h"

#include <unordered_map>

#include "engine/i18n/localization.h"
#include "engine/scene/asset.h"
#include "engine/services/services.h"
#include "engine/ui/text.h"
#include "platform/achievements/achievements_list.h"
#include "player/progress/active_item_object.h"
#include "player/progress/document_object.h"
#include "player/progress/hat_item_object.h"
#include "player/progress/heart_item_object.h"
#include "player/progress/key_item_object.h"

namespace platform::achievements {

SPROUT_REGISTER_COMPONENT(AchievementsListText, engine::Component)

namespace {
// Only the very first character keeps its case, and it is not raised: "key_A" gives "key a", and
// "_KEY" gives " key".
std::string Readable(const std::string& key) {
    std::string out;
    out.reserve(key.size());
    for (char c : key) {
        if (c == '_') out += ' ';
        else out += out.empty() ? c : static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
    }
    return out;
}
// The name term of each document's and item's key (their own names).
std::unordered_map<std::string, std::string> AssetNameTerms() {
    std::unordered_map<std::string, std::string> terms;
    auto add = [&](const auto& assets) {
        // emplace keeps the first term for a key, so where two assets share one, the order of the
        // calls below decides and documents come first.
        for (const auto* a : assets) terms.emplace(a->GetAchievementIndex(), a->NameTerm());
    };
    add(engine::Assets::All<player::progress::DocumentObject>());
    add(engine::Assets::All<player::progress::ActiveItemObject>());
    add(engine::Assets::All<player::progress::KeyItemObject>());
    add(engine::Assets::All<player::progress::HatItemObject>());
    add(engine::Assets::All<player::progress::HeartItemObject>());
    return terms;
}

std::string Lower(const std::string& key) {
    std::string out = key;
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}
}  // namespace

std::string AchievementsListText::UnlockedLines() {
    std::string lines;
    auto* services = engine::services::Services::Current();
    if (!services) return lines;
    const engine::services::LocalAchievements& platform = services->LocalAchievementsStandIn();
    auto& terms = engine::i18n::Localization::Main();
    const std::unordered_map<std::string, std::string> assets = AssetNameTerms();
    for (const AchievementEntry& e : AchievementsList::All()) {
        // Achievements::Achivement reports nothing for an entry without an identifier, so such an
        // entry is skipped before the record is asked.
        if (e.idPlatform.empty() || !platform.IsUnlocked(e.idPlatform)) continue;
        if (!lines.empty()) lines += '\n';
        const std::string term = "achievement_" + Lower(e.key);
        // The asset lookup uses the key's exact case; an asset whose term is not in the
        // localization falls through to the next choice.
        if (auto it = assets.find(e.key); it != assets.end() && terms.Has(it->second)) lines += terms.Translate(it->second);
        else if (terms.Has(term)) lines += terms.Translate(term);
        else lines += Readable(e.key);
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
