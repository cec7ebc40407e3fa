#pragma once
// Dialogue: the record naming one spoken exchange and what closing it hands
// out. Carried by NPCs, enemies and train cars; shown by DialoguePopupController.
#include <cstdint>
#include <string>

#include "engine/object/field_traits.h"

namespace player::progress {
class DocumentObject;
class ItemObject;
}  // namespace player::progress

namespace ui::dialogue {

struct Dialogue {
    SPROUT_RECORD(Dialogue)
public:
    std::string Index;  // the text is the term "dialogue_" + Index; empty = no dialogue
    const player::progress::DocumentObject* RewardDocumentObject = nullptr;
    std::int32_t KeyReward = 0;  // handed out only when > 0
    bool Heals = false;          // the player's health goes to its maximum
    const player::progress::ItemObject* RewardItemObject = nullptr;

    // The translation of "dialogue_" + Index.
    std::string GetContent() const;
    bool IsEmpty() const { return Index.empty(); }

    static void Describe(engine::TypeBuilder<Dialogue>& t);
};

}  // namespace ui::dialogue
