#pragma once
// DialoguePopupController: the popup of every spoken exchange. The dialogue's
// text is cut into segments at the command symbol; a command character can
// insert a line spoken by the player. Each segment is typed letter by letter
// (a blip every fourth letter); a press completes the line, the next press
// moves on; after the last segment the popup closes and hands out the
// dialogue's rewards (document, keys, full heal, item).
//
// Everything here runs on unscaled time: dialogue plays while time is stopped.
// Positions and letter counts are code points of the visible text: rich-text
// tags in a line are never counted or cut, and the hiding colour is placed so
// that a colour inside the line never shows before its letters are typed.
//
// Open one through GameManager::CreatePopup(template, ...), then
// dynamic_cast GetCurrentPopup() to this and call Setup.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "core/popups/pool.h"
#include "core/popups/popup_base.h"
#include "engine/base/math.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"
#include "engine/ui/rich_text.h"
#include "ui/dialogue/dialogue.h"

namespace engine {
class Template;
namespace render {
struct Sprite;
}
namespace ui {
class CanvasGroup;
class HorizontalLayoutGroup;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace ui::dialogue {

class DialogueCharacterController;

class DialoguePopupController : public core::popups::PopupBase, public core::popups::Pool {
    SPROUT_COMPONENT(DialoguePopupController)
public:
    struct Segment {
        std::string Content;
        bool IsPlayer = false;
        bool operator==(const Segment&) const = default;
    };

    // A command the marker can name: "#" + Character inserts the line
    // "dialogue_" + Index, spoken by the player unless IsPlayer is false.
    struct InsertCommand {
        SPROUT_RECORD(InsertCommand)
    public:
        std::string Character;
        std::string Index;
        bool IsPlayer = true;
        Segment GetSegment() const;
        static void Describe(engine::TypeBuilder<InsertCommand>& t);
    };

    // --- settings ---
    float appearTime = 0.25f;
    engine::tween::Ease appearEase = engine::tween::Ease::OutQuad;
    float disappearTime = 0.2f;
    engine::tween::Ease disappearEase = engine::tween::Ease::InQuad;
    engine::tween::Ease rootPopEase = engine::tween::Ease::OutBack;
    engine::tween::Ease rootPopDisappearEase = engine::tween::Ease::InBack;
    engine::Vec3 rootPopScale{0, 0, 0};
    float rootPopRotation = 0;  // degrees
    float shakeTime = 0.2f;
    engine::Vec3 shakeStrength{0, 0, 0};
    std::int32_t shakeVibrato = 10;
    float shakeRandomness = 90;
    float typewriterTimePerLetter = 1;
    float arrowFreq = 8;
    float arrowAmp = 16;
    float nameBoxOffset = 256;  // unused; kept for the template data
    float arrowOffset = 16;
    std::string playerIndex;
    const engine::render::Sprite* playerSprite = nullptr;
    const engine::render::Sprite* playerPatternSprite = nullptr;
    std::string commandSymbol = "#";
    std::vector<InsertCommand> insertCommands;
    audio::fmod::FMODAudio nextAudio, typewriterAudio, closeAudio;
    const engine::Template* documentPopupPrefab = nullptr;

    // --- interface references ---
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> dialogueText;
    engine::Ref<engine::ui::RectTransform> dialogueBoxRectTransform;
    engine::Ref<engine::ui::RectTransform> nameBoxRectTransform;
    engine::Ref<DialogueCharacterController> leftDialogueCharacterController;
    engine::Ref<DialogueCharacterController> rightDialogueCharacterController;
    engine::Ref<DialogueCharacterController> rightSmallDialogueCharacterController;
    engine::Ref<DialogueCharacterController> rightBigDialogueCharacterController;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    engine::Ref<engine::ui::RectTransform> rootRectTransform;
    engine::Ref<engine::ui::Image> patternImage;
    engine::Ref<engine::ui::RectTransform> arrowRectTransform;
    engine::Ref<engine::ui::CanvasGroup> arrowCanvasGroup;
    engine::Ref<engine::ui::HorizontalLayoutGroup> nameHorizontalLayoutGroup;

    void Setup(const Dialogue& dialogue, const std::string& characterName,
               const engine::render::Sprite* characterSprite, const engine::render::Sprite* characterPatternSprite,
               bool big);
    // Shows the segment at the current index, or closes when there is none.
    void Refresh(bool isForce);
    void Appear();
    void Disappear();
    // The end: releases the popup, then hands out the rewards.
    void Nuke();
    std::vector<Segment> GenerateSegments(const Dialogue& dialogue) const;
    // Cuts a text (already translated) at the command markers.
    std::vector<Segment> GenerateSegmentsFromText(std::string_view text) const;
    void SetupTypewriter(const std::string& text);
    bool GetNextWasPressed() const;

    void StartPool() override;
    void ClosePool() override {}

    // --- state, for tests and the HUD ---
    const Dialogue& GetDialogue() const { return dialogue_; }
    const std::vector<Segment>& GetSegments() const { return segments_; }
    std::int32_t GetSegmentIndex() const { return segmentIndex_; }
    std::int32_t GetTypewriterIndex() const { return typewriterIndex_; }
    // Visible letters of the segment being typed.
    std::int32_t GetTypewriterLength() const { return letterCount_; }
    bool IsTyping() const { return typewriterIndex_ < GetTypewriterLength(); }
    bool IsDisappearing() const { return disappearing_; }
    const std::string& GetCharacterName() const { return characterName_; }
    // The text given to the dialogue text field this frame.
    const std::string& GetShownText() const { return shownText_; }

    // The shown text of `text` with `revealed` visible letters: the hiding
    // colour goes in before the next letter, and the colour tags after it are
    // left out (so a colour inside the line cannot show through); the other
    // tags stay, so layout never moves while typing. `pieces` is the text's
    // split (engine::ui::SplitRichText). Writes into `out`'s storage.
    static void BuildShownText(std::string_view text, const std::vector<engine::ui::RichTextPiece>& pieces,
                               std::int32_t revealed, std::string& out);
    static constexpr std::string_view kHideTag = "<color=#00000000>";
    static constexpr std::string_view kHideEndTag = "</color>";

    void Awake() override;
    void Update() override;

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<DialoguePopupController>& t);

private:
    void ApplyShownText();
    void GiveRewards(const Dialogue& dialogue);

    Dialogue dialogue_;
    bool hasDialogue_ = false;
    std::vector<Segment> segments_;
    std::int32_t segmentIndex_ = 0;
    bool disappearing_ = false;
    std::string characterName_;
    const engine::render::Sprite* characterPatternSprite_ = nullptr;
    std::string typewriterFinalString_;
    std::int32_t typewriterIndex_ = 0;
    float typewriterTimer_ = 0;
    std::vector<engine::ui::RichTextPiece> pieces_;
    std::int32_t letterCount_ = 0;
    std::string shownText_;
    std::int32_t shownIndex_ = -1;  // the typewriter index shownText_ was built for
    double arrowStart_ = 0;
    // Presses of the frame the popup was set up in belong to what opened it.
    std::uint64_t setupFrame_ = 0;
};

}  // namespace ui::dialogue
