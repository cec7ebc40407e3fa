#pragma once
// The real game booted into Main, with helpers to open the document popup the
// way a chest does and to find the shipped documents.
#include <gtest/gtest.h>

#include "booted_game.h"
#include "core/hub/game_manager.h"
#include "engine/i18n/localization.h"
#include "engine/scene/asset.h"
#include "engine/scene/template.h"
#include "player/progress/document_object.h"
#include "player/progress/player_manager.h"
#include "ui/documents/document_popup_controller.h"
#include "ui/documents/document_popup_opener.h"

namespace ui::documents::test {

using player::progress::DocumentObject;

class DocumentsFixture : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(game.Booted());
        game.Step(5);
        gm = core::hub::GameManager::Instance();
        progress = player::progress::PlayerManager::Instance();
        ASSERT_TRUE(gm && progress);
    }
    void TearDown() override { engine::i18n::Localization::Main().SetLanguage("English"); }

    static const DocumentObject* Document(const char* name) {
        const auto* d = engine::Assets::Get<DocumentObject>(name);
        EXPECT_NE(d, nullptr) << name;
        return d;
    }
    // Through the seam, as the chest and the dialogue do; null when refused.
    DocumentPopupController* Open(const DocumentObject* document) {
        auto* popups = core::base::Seam<core::seams::DocumentPopups>::Get();
        if (!popups || !popups->OpenDocument(nullptr, document, true)) return nullptr;
        return dynamic_cast<DocumentPopupController*>(gm->GetCurrentPopup());
    }
    // Steps until the buttons are up; false when they never come.
    bool WaitForButtons(DocumentPopupController* popup, int maxFrames = 200) {
        for (int i = 0; i < maxFrames && !popup->GetInteractable(); ++i) game.Step();
        return popup->GetInteractable();
    }

    test_support::BootedGame game{"Main"};
    core::hub::GameManager* gm = nullptr;
    player::progress::PlayerManager* progress = nullptr;
};

}  // namespace ui::documents::test
