#pragma once
// Documents the player finds, reads and may tear up, and the run-time record
// that the player progress keeps for each one.
#include <string>

#include "engine/object/field_traits.h"
#include "engine/render/sprite.h"
#include "engine/scene/asset.h"
#include "player/progress/index_cache.h"

namespace player::progress {

class DocumentObject : public engine::Asset {
    SPROUT_ASSET(DocumentObject)
public:
    // The language whose players see the Japanese page.
    static constexpr const char* kJapaneseLanguage = "日本語";

    std::string Index;
    const engine::render::Sprite* DocumentSprite = nullptr;          // the page in the document popup
    const engine::render::Sprite* JapaneseDocumentSprite = nullptr;  // the page shown instead in Japanese
    const engine::render::Sprite* OverworldSprite = nullptr;         // the document lying in the world
    bool EndGame = false;                // tearing it ends the game
    bool CountsForEnding = true;         // must be torn for the all-documents-torn test

    // Marks it torn in the player progress and unlocks its achievement.
    void Rip() const;
    std::string GetName() const;
    std::string GetDescription() const;
    const std::string& GetAchievementIndex() const;  // "DOCUMENT_" + upper-case Index
    // The page for the current language (chosen by the language's name).
    const engine::render::Sprite* GetPageSprite() const;
    static const engine::render::Sprite* PageSpriteFor(const DocumentObject& document, const std::string& language);

    const std::string& RippedKey() const;        // "document_" + Index + "_ripped"
    const std::string& NameTerm() const;         // "document_" + Index + "_name"
    const std::string& DescriptionTerm() const;  // "document_" + Index + "_description"

    void OnLoaded() override { Refresh(); }
    static void Describe(engine::TypeBuilder<DocumentObject>& t) {
        t.Field("Index", &DocumentObject::Index)
            .Field("DocumentSprite", &DocumentObject::DocumentSprite)
            .Field("JapaneseDocumentSprite", &DocumentObject::JapaneseDocumentSprite)
            .Field("OverworldSprite", &DocumentObject::OverworldSprite)
            .Field("EndGame", &DocumentObject::EndGame)
            .Field("CountsForEnding", &DocumentObject::CountsForEnding);
    }

private:
    void Refresh() const;
    mutable IndexCache cache_;
    mutable std::string rippedKey_, nameTerm_, descriptionTerm_, achievementIndex_;
};

// One per document asset; Destroyed is refreshed from the save store when read.
struct Document {
    const player::progress::DocumentObject* DocumentObject = nullptr;
    bool Destroyed = false;

    Document() = default;
    explicit Document(const player::progress::DocumentObject* document) : DocumentObject(document) {}
};

}  // namespace player::progress
