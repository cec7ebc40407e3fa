#pragma once
// The real game booted into Main with a few test dialogue terms added to the
// shipped table, and helpers to open a dialogue popup and read it through.
#include <gtest/gtest.h>

#include <string>

#include "booted_game.h"
#include "core/hub/game_manager.h"
#include "engine/audio/audio_system.h"
#include "engine/audio/null_backend.h"
#include "engine/base/files.h"
#include "engine/i18n/localization.h"
#include "engine/render/sprite_library.h"
#include "engine/scene/template.h"
#include "ui/dialogue/dialogue.h"
#include "ui/dialogue/dialogue_popup_controller.h"
#include "ui/dialogue/dialogue_popup_opener.h"

namespace ui::dialogue::test {

// English and Japanese; "#y" inserts the player's "Yes!".
inline constexpr const char* kTestTerms =
    "dialogue_test_greeting,Hello#yGood to see you.,こんにちは#yげんき？,,,\n"
    "dialogue_test_mixed,Hi <color=#FF0000FF>赤い</color> りんご,,,,\n"
    "dialogue_test_short,abc,,,,\n"
    "dialogue_test_seven,abcdefg,,,,\n"
    "dialogue_test_silent,,,,,\n";

class DialogueFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Booted());
        auto shipped = engine::files::ReadText("data/i18n/terms.csv");
        ASSERT_TRUE(shipped.has_value());
        ASSERT_TRUE(engine::i18n::Localization::Main().LoadFromText(*shipped + kTestTerms, "terms+test"));
        game.Step(5);
        gm = core::hub::GameManager::Instance();
        prefab = engine::Templates::Get("DialoguePopup");
        ASSERT_TRUE(gm && prefab);
    }
    void TearDown() override { engine::i18n::Localization::Main().SetLanguage("English"); }

    // Opens a dialogue the way an NPC does; null when refused.
    DialoguePopupController* Open(const Dialogue& d, bool big = false, float timePerLetter = 0) {
        const auto* portrait = engine::render::Sprites::Get("ui/dialogue/portrait_villager");
        const auto* pattern = engine::render::Sprites::Get("ui/dialogue/pattern_villager");
        if (!DialoguePopupOpener::Open(prefab, d, "Villager", portrait, pattern, big)) return nullptr;
        auto* popup = dynamic_cast<DialoguePopupController*>(gm->GetCurrentPopup());
        // Zero: one letter a frame, whatever the frame time.
        if (popup) popup->typewriterTimePerLetter = timePerLetter;
        return popup;
    }
    static Dialogue Named(const std::string& index) {
        Dialogue d;
        d.Index = index;
        return d;
    }
    // Presses on until the popup is gone; false when it never closes.
    bool ReadToEnd(DialoguePopupController* popup, int maxFrames = 2000) {
        for (int i = 0; i < maxFrames && gm->GetCurrentPopup() == popup; ++i) {
            if (popup->IsDisappearing()) game.Step();
            else game.Press("Z");
        }
        return gm->GetCurrentPopup() != popup;
    }
    size_t Plays(const char* event) {
        auto* sound = engine::audio::AudioSystem::Current()->GetNullBackend();
        return sound ? sound->Entries(event, engine::audio::AudioAction::Play).size() : 0;
    }

    test_support::BootedGame game;
    core::hub::GameManager* gm = nullptr;
    const engine::Template* prefab = nullptr;
};

}  // namespace ui::dialogue::test
