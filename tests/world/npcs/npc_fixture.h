#pragma once
// NPCs in a "Main" scene with the player, a real popup spawner and a bare
// dialogue popup (the real controller without its interface), so tests talk
// to characters, read what they say and close it as a player would.
#include <string>

#include "../../player/character/character_fixture.h"
#include "core/popups/popup_spawner_controller.h"
#include "ui/dialogue/dialogue_popup_controller.h"
#include "world/npcs/npc_controller.h"

namespace world::npcs::test {

using engine::json;

class NPCFixture : public player::character::test::CharacterFixture {
protected:
    void SetUp() override {
        CharacterFixture::SetUp();
        engine::Templates::Add("TestDialoguePopup",
                               {{"name", "TestDialoguePopup"},
                                {"components",
                                 {{{"type", "CanvasGroup"}},
                                  {{"type", "DialoguePopupController"},
                                   {"appearTime", 0.01},
                                   {"disappearTime", 0.01},
                                   {"typewriterTimePerLetter", 0.001}}}}});
        // Another popup that stays up until lost.
        engine::Templates::Add("TestBlocker", {{"name", "TestBlocker"}, {"components", {{{"type", "PopupBase"}}}}});
    }

    // An NPC at (x, 0) with the interaction given (its "type" and settings).
    static json Npc(const std::string& name, const std::string& index, const json& interaction, float x = 4,
                    const json& npcSettings = json::object()) {
        json npc = {{"type", "NPCController"},
                    {"Index", index},
                    {"dialoguePopupPrefab", "TestDialoguePopup"},
                    {"interactionPrefab", "Interaction"}};
        npc.update(npcSettings);
        return {{"name", name},
                {"tag", "NPC"},
                {"position", {x, 0, 0}},
                {"components", {{{"type", "SpriteRenderer"}}, npc, interaction}}};
    }
    // Main with the popup spawner and these objects.
    player::character::PlayerController* LoadWith(json objects) {
        objects.push_back({{"name", "Popups"}, {"components", {{{"type", "PopupSpawnerController"}}}}});
        return LoadMain(objects);
    }

    NPCController* Character(const std::string& name) const {
        engine::GameObject* go = Find(name);
        return go ? go->GetComponent<NPCController>() : nullptr;
    }
    ui::dialogue::DialoguePopupController* Dialogue() const {
        return dynamic_cast<ui::dialogue::DialoguePopupController*>(game->GetCurrentPopup());
    }
    // The index of the dialogue showing now; "" for none.
    std::string Showing() const {
        auto* d = Dialogue();
        return d ? d->GetDialogue().Index : "";
    }
    // One talk: what it shows ("" when no dialogue of an NPC is up).
    std::string Talk(const std::string& name) {
        if (NPCController* npc = Character(name)) npc->Interact();
        return Showing();
    }
    // Clicks through the dialogue until it has closed (rewards handed out).
    void Read() {
        for (int i = 0; i < 200 && game->GetCurrentPopup(); ++i) {
            Input({"mouse down left"});
            Input({"mouse up left"});
        }
        ASSERT_EQ(game->GetCurrentPopup(), nullptr) << "the dialogue never closed";
        Step();
    }
    void Block() { ASSERT_TRUE(game->CreatePopup(engine::Templates::Get("TestBlocker"), nullptr, nullptr, false)); }
    void Unblock() {
        game->LosePopup();
        Step();
    }
    bool Flag(const std::string& key) { return store->GetData(key, false, false); }
};

}  // namespace world::npcs::test
