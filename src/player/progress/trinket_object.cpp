/*
 * Derives a trinket's save key and text terms from Index, then uses them to read or set its
 * unlocked flag and to translate its name and description. The accessors call Refresh first, so
 * the strings are built on demand.
 */
#include "player/progress/trinket_object.h"

#include "core/seams/persistence_save.h"
#include "engine/i18n/localization.h"

namespace player::progress {

SPROUT_REGISTER_ASSET(TrinketObject, engine::Asset)

void TrinketObject::Refresh() const {
    if (!cache_.NeedsRebuild(Index)) return;
    // Index "7" gives "trinket_7_unlocked". Changing this format would leave flags already saved
    // under the old key unread.
    unlockedKey_ = "trinket_" + Index + "_unlocked";
    nameTerm_ = "trinket_" + Index + "_name";
    descriptionTerm_ = "trinket_" + Index + "_description";
}

const std::string& TrinketObject::UnlockedKey() const {
    Refresh();
    return unlockedKey_;
}
const std::string& TrinketObject::NameTerm() const {
    Refresh();
    return nameTerm_;
}
const std::string& TrinketObject::DescriptionTerm() const {
    Refresh();
    return descriptionTerm_;
}

// A default unlock answers before the store is consulted; otherwise a missing store counts as
// locked.
bool TrinketObject::GetUnlocked() const {
    if (DefaultUnlock) return true;
    core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get();
    return store && store->GetData(UnlockedKey(), false, false);
}

// Without a connected store this does nothing, so the unlock is not remembered.
void TrinketObject::Unlock() const {
    if (core::seams::SaveStore* store = core::base::Seam<core::seams::SaveStore>::Get()) store->SetData(UnlockedKey(), true, false);
}

std::string TrinketObject::GetName() const { return engine::i18n::Localization::Main().Translate(NameTerm()); }

std::string TrinketObject::GetDescription() const {
    return engine::i18n::Localization::Main().Translate(DescriptionTerm());
}

}  // namespace player::progress
