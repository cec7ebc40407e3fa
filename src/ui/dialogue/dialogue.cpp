/*
 * Registers the dialogue record's fields by name and looks up its text in the current translation.
 */
#include "ui/dialogue/dialogue.h"

#include "engine/i18n/localization.h"
#include "player/progress/document_object.h"
#include "player/progress/item_object.h"

namespace ui::dialogue {

SPROUT_REGISTER_RECORD(Dialogue)

void Dialogue::Describe(engine::TypeBuilder<Dialogue>& t) {
    t.Field("Index", &Dialogue::Index)
        .Field("RewardDocumentObject", &Dialogue::RewardDocumentObject)
        .Field("KeyReward", &Dialogue::KeyReward)
        .Field("Heals", &Dialogue::Heals)
        .Field("RewardItemObject", &Dialogue::RewardItemObject);
}

// An empty Index isn't caught here: the lookup then goes out with the bare prefix, so callers test
// IsEmpty first if they care.
std::string Dialogue::GetContent() const {
    return engine::i18n::Localization::Main().Translate("dialogue_" + Index);
}

}  // namespace ui::dialogue
