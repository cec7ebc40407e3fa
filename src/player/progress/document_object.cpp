/*
 * Derives a document's ripped key, text terms and achievement name from its Index, and looks up
 * its translated text and page picture. The string getters call Refresh first, so the cached
 * strings follow Index, and Rip reports to the player progress and then to the achievements.
 */
#include "player/progress/document_object.h"

#include "core/hub/game_manager.h"
#include "engine/base/utf8.h"
#include "engine/i18n/localization.h"
#include "player/progress/player_manager.h"

namespace player::progress {

SPROUT_REGISTER_ASSET(DocumentObject, engine::Asset)

void DocumentObject::Refresh() const {
    // Rebuilds only when the cache asks for it; an Index of "map" gives "document_map_ripped" and
    // "DOCUMENT_MAP".
    if (!cache_.NeedsRebuild(Index)) return;
    rippedKey_ = "document_" + Index + "_ripped";
    nameTerm_ = "document_" + Index + "_name";
    descriptionTerm_ = "document_" + Index + "_description";
    achievementIndex_ = "DOCUMENT_" + engine::utf8::ToUpper(Index);
}

const std::string& DocumentObject::RippedKey() const {
    Refresh();
    return rippedKey_;
}
const std::string& DocumentObject::NameTerm() const {
    Refresh();
    return nameTerm_;
}
const std::string& DocumentObject::DescriptionTerm() const {
    Refresh();
    return descriptionTerm_;
}
const std::string& DocumentObject::GetAchievementIndex() const {
    Refresh();
    return achievementIndex_;
}

// The two halves are independent, so a missing manager skips just its own part.
void DocumentObject::Rip() const {
    if (PlayerManager* progress = PlayerManager::Instance()) progress->SetDocumentRipped(this);
    if (core::hub::GameManager* game = core::hub::GameManager::Instance()) game->UnlockAchievement(GetAchievementIndex());
}

std::string DocumentObject::GetName() const { return engine::i18n::Localization::Main().Translate(NameTerm()); }

std::string DocumentObject::GetDescription() const {
    return engine::i18n::Localization::Main().Translate(DescriptionTerm());
}

const engine::render::Sprite* DocumentObject::PageSpriteFor(const DocumentObject& document, const std::string& language) {
    // The language must equal kJapaneseLanguage exactly; a picture that is not set comes back as
    // null, without falling back to the other one.
    return language == kJapaneseLanguage ? document.JapaneseDocumentSprite : document.DocumentSprite;
}

const engine::render::Sprite* DocumentObject::GetPageSprite() const {
    return PageSpriteFor(*this, engine::i18n::Localization::Main().CurrentLanguage());
}

}  // namespace player::progress
