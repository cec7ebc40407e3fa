/*
 * Plays a dialogue as a series of text segments spoken by the player or the other character, then
 * hands out its rewards. Setup cuts the translated text into segments and calls Appear and
 * Refresh; Refresh shows the segment at segmentIndex_ and starts its typewriter. Update reveals
 * the letters and, on a press, first completes the segment and then moves to the next. Past the
 * last one Refresh calls Disappear, whose fade ends in Nuke, where the popup is given up and the
 * rewards follow. A reused popup needs StartPool before Setup, which doesn't rewind the counters
 * itself.
 */
#include "ui/dialogue/dialogue_popup_controller.h"

#include <cmath>

#include "core/hub/game_manager.h"
#include "core/seams/core_maps.h"
#include "core/seams/ui_documents.h"
#include "engine/base/utf8.h"
#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/render/sprite.h"
#include "engine/runtime/state_hash.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/layout_group.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "input/devices/device_manager.h"
#include "player/character/player_controller.h"
#include "player/progress/item_object.h"
#include "player/progress/player_manager.h"
#include "ui/dialogue/dialogue_character_controller.h"

namespace ui::dialogue {

SPROUT_REGISTER_COMPONENT(DialoguePopupController, core::popups::PopupBase)
SPROUT_REGISTER_RECORD(DialoguePopupController::InsertCommand)

namespace tw = engine::tween;
using engine::Vec3;

void DialoguePopupController::InsertCommand::Describe(engine::TypeBuilder<InsertCommand>& t) {
    t.Field("Character", &InsertCommand::Character).Field("Index", &InsertCommand::Index).Field("IsPlayer", &InsertCommand::IsPlayer);
}

// The inserted text becomes one segment as it stands; it isn't searched for further markers.
DialoguePopupController::Segment DialoguePopupController::InsertCommand::GetSegment() const {
    return {engine::i18n::Localization::Main().Translate("dialogue_" + Index), IsPlayer};
}

void DialoguePopupController::Describe(engine::TypeBuilder<DialoguePopupController>& t) {
    using C = DialoguePopupController;
    t.Field("appearTime", &C::appearTime)
        .Field("appearEase", &C::appearEase)
        .Field("disappearTime", &C::disappearTime)
        .Field("disappearEase", &C::disappearEase)
        .Field("rootPopEase", &C::rootPopEase)
        .Field("rootPopDisappearEase", &C::rootPopDisappearEase)
        .Field("rootPopScale", &C::rootPopScale)
        .Field("rootPopRotation", &C::rootPopRotation)
        .Field("shakeTime", &C::shakeTime)
        .Field("shakeStrength", &C::shakeStrength)
        .Field("shakeVibrato", &C::shakeVibrato)
        .Field("shakeRandomness", &C::shakeRandomness)
        .Field("typewriterTimePerLetter", &C::typewriterTimePerLetter)
        .Field("arrowFreq", &C::arrowFreq)
        .Field("arrowAmp", &C::arrowAmp)
        .Field("nameBoxOffset", &C::nameBoxOffset)
        .Field("arrowOffset", &C::arrowOffset)
        .Field("playerIndex", &C::playerIndex)
        .Field("playerSprite", &C::playerSprite)
        .Field("playerPatternSprite", &C::playerPatternSprite)
        .Field("commandSymbol", &C::commandSymbol)
        .Field("insertCommands", &C::insertCommands)
        .Field("nextAudio", &C::nextAudio)
        .Field("typewriterAudio", &C::typewriterAudio)
        .Field("closeAudio", &C::closeAudio)
        .Field("documentPopupPrefab", &C::documentPopupPrefab)
        .Field("nameText", &C::nameText)
        .Field("dialogueText", &C::dialogueText)
        .Field("dialogueBoxRectTransform", &C::dialogueBoxRectTransform)
        .Field("nameBoxRectTransform", &C::nameBoxRectTransform)
        .Field("leftDialogueCharacterController", &C::leftDialogueCharacterController)
        .Field("rightDialogueCharacterController", &C::rightDialogueCharacterController)
        .Field("rightSmallDialogueCharacterController", &C::rightSmallDialogueCharacterController)
        .Field("rightBigDialogueCharacterController", &C::rightBigDialogueCharacterController)
        .Field("canvasGroup", &C::canvasGroup)
        .Field("rootRectTransform", &C::rootRectTransform)
        .Field("patternImage", &C::patternImage)
        .Field("arrowRectTransform", &C::arrowRectTransform)
        .Field("arrowCanvasGroup", &C::arrowCanvasGroup)
        .Field("nameHorizontalLayoutGroup", &C::nameHorizontalLayoutGroup);
}

void DialoguePopupController::Awake() {
    // Measuring the arrow's bob from here makes its sine start at zero, with the arrow resting at
    // arrowOffset.
    arrowStart_ = engine::Time::unscaledTime();
}

// --- segments ------------------------------------------------------------------

std::vector<DialoguePopupController::Segment> DialoguePopupController::GenerateSegments(const Dialogue& dialogue) const {
    return GenerateSegmentsFromText(dialogue.GetContent());
}

// Cuts the text at each command symbol; the one character after it names the segment to insert
// there. With the symbol "#" and a command for "a", "Hi#aBye" gives "Hi", the command's segment
// and "Bye". The cut pieces belong to the other character, and an inserted one to whichever
// speaker the command says.
std::vector<DialoguePopupController::Segment> DialoguePopupController::GenerateSegmentsFromText(std::string_view text) const {
    std::vector<Segment> segments;
    // Without a symbol nothing can be cut, and searching for an empty string would match at every
    // position.
    if (commandSymbol.empty()) {
        if (!text.empty()) segments.push_back({std::string(text), false});
        return segments;
    }
    // Byte positions, but every cut falls on a character boundary: the marker
    // is found whole, and the command character after it is one code point.
    // A symbol inside a rich-text tag ("<color=#FF8000>") belongs to the tag.
    std::vector<engine::ui::RichTextPiece> pieces;
    engine::ui::SplitRichText(text, pieces);
    auto insideTag = [&pieces](size_t at) {
        for (const auto& piece : pieces)
            if (piece.isTag && at > piece.begin && at < piece.end) return true;
        return false;
    };
    // Looks for the next symbol outside the tags, going on one byte after each match that lies
    // inside one. Returns npos when none is left.
    auto findMarker = [&](size_t from) {
        size_t at = text.find(commandSymbol, from);
        while (at != std::string_view::npos && insideTag(at)) at = text.find(commandSymbol, at + 1);
        return at;
    };
    size_t start = 0;
    while (start < text.size()) {
        const size_t marker = findMarker(start);
        if (marker == std::string_view::npos) break;
        segments.push_back({std::string(text.substr(start, marker - start)), false});
        size_t after = marker + commandSymbol.size();
        const size_t characterStart = after;
        if (after < text.size()) engine::utf8::DecodeNext(text, after);  // a lone marker at the end has none
        const std::string_view character = text.substr(characterStart, after - characterStart);
        // A space or a character without a command still cuts the text but inserts nothing, and is
        // dropped: "Hi# there" becomes "Hi" and "there".
        if (!character.empty() && character != " ") {
            for (const InsertCommand& command : insertCommands)
                if (command.Character == character) {
                    // The first command for a character wins; later ones with the same character
                    // are ignored.
                    segments.push_back(command.GetSegment());
                    break;
                }
        }
        // Continuing after the command character keeps it out of the shown text. A symbol at the
        // very end moves start to the end of the text, so no further segment is added.
        start = after;
    }
    if (start < text.size()) segments.push_back({std::string(text.substr(start)), false});
    return segments;
}

// --- set-up and animation ------------------------------------------------------

void DialoguePopupController::Setup(const Dialogue& dialogue, const std::string& characterName,
                                    const engine::render::Sprite* characterSprite,
                                    const engine::render::Sprite* characterPatternSprite, bool big) {
    dialogue_ = dialogue;
    hasDialogue_ = true;
    characterName_ = characterName;
    characterPatternSprite_ = characterPatternSprite;
    // Remembered so that the press that opened the dialogue isn't also taken as the press for its
    // next segment.
    setupFrame_ = engine::Time::frameCount();
    segments_ = GenerateSegments(dialogue);
    // A dialogue without text closes at once, without the closing sound, but still goes through
    // Nuke and so still hands out its rewards.
    if (segments_.empty()) {
        Disappear();
        return;
    }
    DialogueCharacterController* small = rightSmallDialogueCharacterController.Get();
    DialogueCharacterController* large = rightBigDialogueCharacterController.Get();
    if (small) small->gameObject()->SetActive(!big);
    if (large) large->gameObject()->SetActive(big);
    // If the template lacks the portrait of the wanted size, the one already set in
    // rightDialogueCharacterController stays in use.
    if (DialogueCharacterController* chosen = big ? large : small) rightDialogueCharacterController = chosen;
    if (auto* right = rightDialogueCharacterController.Get()) right->Setup(characterSprite);
    if (auto* left = leftDialogueCharacterController.Get()) left->Setup(playerSprite);
    Appear();
    // Forced, so the first segment comes without the sound and the shake that mark a step forward.
    Refresh(true);
}

namespace {
// Picks the side of the tilt at random: with a rootPopRotation of 10 the popup starts at -10 or
// +10 degrees. Appear and Disappear draw separately, so it may leave on the other side.
float PopSign() { return engine::Random::Shared().RangeInt(0, 2) == 1 ? -1.0f : 1.0f; }
}  // namespace

// Sets the small, tilted, invisible pose first and then tweens to the normal one, since the tweens
// start from the current values. Tweens left on the group or the root are killed before that, or
// they would go on changing the same values.
void DialoguePopupController::Appear() {
    if (engine::ui::CanvasGroup* group = canvasGroup.Get()) {
        tw::Kill(group);
        group->SetAlpha(0);
        tw::Tween::To(group, &engine::ui::CanvasGroup::alpha, 1.0f, appearTime).SetEase(appearEase).SetUpdate(tw::Unscaled);
    }
    if (engine::ui::RectTransform* root = rootRectTransform.Get()) {
        engine::Transform& t = root->transform();
        tw::Kill(t);
        t.SetLocalScale(rootPopScale);
        t.SetLocalEulerAngles({0, 0, rootPopRotation * PopSign()});
        tw::Tween::Scale(t, Vec3{1, 1, 1}, appearTime).SetEase(rootPopEase).SetUpdate(tw::Unscaled);
        tw::Tween::LocalRotate(t, Vec3{0, 0, 0}, appearTime).SetEase(rootPopEase).SetUpdate(tw::Unscaled);
    }
}

void DialoguePopupController::Disappear() {
    // Keeps a second call from starting another fade, which would run Nuke and its rewards twice.
    if (disappearing_) return;
    disappearing_ = true;
    engine::ui::CanvasGroup* group = canvasGroup.Get();
    if (group) {
        tw::Kill(group, true);
        // The closing starts from full opacity, and below from normal size and no tilt, even when
        // the opening was still under way.
        group->SetAlpha(1);
        tw::Tween::To(group, &engine::ui::CanvasGroup::alpha, 0.0f, disappearTime)
            .SetEase(disappearEase)
            .SetUpdate(tw::Unscaled)
            .OnComplete([this] { Nuke(); });
    }
    if (engine::ui::RectTransform* root = rootRectTransform.Get()) {
        engine::Transform& t = root->transform();
        tw::Kill(t);
        t.SetLocalScale({1, 1, 1});
        t.SetLocalEulerAngles({0, 0, 0});
        tw::Tween::Scale(t, rootPopScale, disappearTime).SetEase(rootPopDisappearEase).SetUpdate(tw::Unscaled);
        tw::Tween::LocalRotate(t, Vec3{0, 0, rootPopRotation * PopSign()}, disappearTime)
            .SetEase(rootPopDisappearEase)
            .SetUpdate(tw::Unscaled);
    }
    // Without a fade to wait for (a bare template) the end comes at once.
    if (!group) Nuke();
}

void DialoguePopupController::Refresh(bool isForce) {
    // This is also the normal end of a dialogue: with three segments, the press after the last
    // raises segmentIndex_ to 3 and lands here.
    if (!hasDialogue_ || segmentIndex_ < 0 || segmentIndex_ >= static_cast<std::int32_t>(segments_.size())) {
        closeAudio.Play();
        Disappear();
        return;
    }
    if (!isForce) {
        nextAudio.Play();
        for (engine::ui::RectTransform* box : {dialogueBoxRectTransform.Get(), nameBoxRectTransform.Get()}) {
            if (!box) continue;
            // The box's earlier shake is ended before a new one starts, so quick presses don't
            // leave two shakes turning it at once.
            tw::Kill(box->transform(), true);
            tw::Tween::ShakeRotation(box->transform(), shakeTime, shakeStrength, shakeVibrato, shakeRandomness, false, true)
                .SetUpdate(tw::Unscaled);
        }
    }
    const Segment& segment = segments_[static_cast<size_t>(segmentIndex_)];
    DialogueCharacterController* left = leftDialogueCharacterController.Get();
    DialogueCharacterController* right = rightDialogueCharacterController.Get();
    engine::ui::Text* name = nameText.Get();
    engine::ui::Image* pattern = patternImage.Get();
    // Talk and Listen ignore a portrait that is already in that state, so several segments by one
    // speaker don't restart its animation.
    if (segment.IsPlayer) {
        if (left) left->Talk(false);
        if (right) right->Listen(false);
        if (name) name->SetText(engine::i18n::Localization::Main().Translate("character_" + playerIndex + "_name"));
        if (pattern) pattern->SetSprite(playerPatternSprite ? playerPatternSprite->name : std::string());
    } else {
        if (left) left->Listen(false);
        if (right) right->Talk(false);
        // This name is shown as Setup received it, whereas the player's is translated from a term.
        if (name) name->SetText(characterName_);
        if (pattern) pattern->SetSprite(characterPatternSprite_ ? characterPatternSprite_->name : std::string());
    }
    SetupTypewriter(segment.Content);
}

// Prepares a segment for typing: the pieces hold positions in typewriterFinalString_, so the
// string has to be stored before it is split, and the two must change together.
void DialoguePopupController::SetupTypewriter(const std::string& text) {
    typewriterFinalString_ = text;
    typewriterIndex_ = 0;
    engine::ui::SplitRichText(typewriterFinalString_, pieces_);
    letterCount_ = 0;
    // Only pieces outside tags count as letters, so markup costs no typing time.
    for (const auto& piece : pieces_)
        if (!piece.isTag) ++letterCount_;
    // Room for the longest shown text, so typing never grows it.
    shownText_.reserve(typewriterFinalString_.size() + kHideTag.size() + kHideEndTag.size());
    shownText_.clear();
    // No letter count equals -1, so the next ApplyShownText builds the text even while no letter
    // is revealed yet.
    shownIndex_ = -1;
    if (engine::ui::Text* t = dialogueText.Get()) t->AssignText(shownText_);
    if (engine::ui::CanvasGroup* arrow = arrowCanvasGroup.Get()) {
        // A fade-in left from the previous segment would otherwise bring the arrow back while the
        // new text is typed.
        tw::Kill(arrow);
        arrow->SetAlpha(0);
    }
}

// --- typewriter ------------------------------------------------------------------

void DialoguePopupController::BuildShownText(std::string_view text, const std::vector<engine::ui::RichTextPiece>& pieces,
                                             std::int32_t revealed, std::string& out) {
    // The letters not yet revealed stay in the text inside a hiding tag, so the line breaks are
    // those of the full text from the start. "Hello" with 2 revealed becomes "He", the hide tag,
    // "llo" and the end tag.
    out.clear();
    std::int32_t letters = 0;
    bool hiding = false;
    for (const auto& piece : pieces) {
        // The tag opens right before the first hidden letter; tags that precede that letter are
        // copied ahead of it.
        if (!piece.isTag && letters == revealed && !hiding) {
            out.append(kHideTag);
            hiding = true;
        }
        if (!piece.isTag) ++letters;
        // Colour tags among the hidden letters would override the hiding colour.
        if (hiding && piece.isColorTag) continue;
        out.append(text.substr(piece.begin, piece.end - piece.begin));
    }
    // With all letters revealed the pair is appended empty, so the result has one opening and one
    // closing hide tag in every case.
    if (!hiding) out.append(kHideTag);
    out.append(kHideEndTag);
}

bool DialoguePopupController::GetNextWasPressed() const {
    // Presses don't count while a scene loads, in the frame of Setup, or when there is no device
    // manager.
    if (core::seams::IsSceneLoading()) return false;
    if (engine::Time::frameCount() == setupFrame_) return false;
    const input::devices::DeviceManager* devices = input::devices::DeviceManager::Instance();
    if (!devices) return false;
    return devices->AnyButtonDown();
}

void DialoguePopupController::ApplyShownText() {
    // The text is rebuilt only when the number of revealed letters has changed, not on every
    // frame.
    if (shownIndex_ == typewriterIndex_) return;
    shownIndex_ = typewriterIndex_;
    BuildShownText(typewriterFinalString_, pieces_, typewriterIndex_, shownText_);
    if (engine::ui::Text* t = dialogueText.Get()) t->AssignText(shownText_);
}

void DialoguePopupController::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (engine::ui::RectTransform* arrow = arrowRectTransform.Get()) {
        engine::Vec2 p = arrow->AnchoredPosition();
        const double t = engine::Time::unscaledTime() - arrowStart_;
        p.y = arrowOffset + arrowAmp * static_cast<float>(std::sin(t * arrowFreq));
        arrow->SetAnchoredPosition(p);
    }
    if (!hasDialogue_ || disappearing_) return;

    if (typewriterIndex_ < letterCount_) {
        typewriterTimer_ -= dt;
        // At most one letter appears per frame and the timer restarts from the full interval. At
        // 60 frames per second and 0.02 s per letter, that is one letter every second frame.
        if (typewriterTimer_ <= 0) {
            typewriterTimer_ = typewriterTimePerLetter;
            // The index is tested before it rises, so the sound comes with the 4th, 8th and 12th
            // letter and so on.
            if (typewriterIndex_ % 4 == 3) typewriterAudio.Play();
            ++typewriterIndex_;
        }
        // A press while typing reveals the rest of the segment; moving on takes another press,
        // because the branch below is skipped in this frame. The arrow's fade starts once, as
        // typing is over from the next Update.
        if (GetNextWasPressed() || typewriterIndex_ >= letterCount_) {
            typewriterIndex_ = letterCount_;
            if (engine::ui::CanvasGroup* arrow = arrowCanvasGroup.Get())
                tw::Tween::To(arrow, &engine::ui::CanvasGroup::alpha, 1.0f, appearTime)
                    .SetEase(appearEase)
                    .SetUpdate(tw::Unscaled);
        }
    } else if (GetNextWasPressed()) {
        ++segmentIndex_;
        Refresh(false);
        // Past the last segment Refresh has begun the closing, so the text on screen is left as it
        // is while it fades.
        if (disappearing_) return;
    }
    ApplyShownText();
}

// Rewinds the popup for another use. If disappearing_ stayed set, Update would stop before typing
// and Disappear would return without closing.
void DialoguePopupController::StartPool() {
    segmentIndex_ = 0;
    typewriterIndex_ = 0;
    typewriterTimer_ = 0;
    disappearing_ = false;
}

// --- the end -------------------------------------------------------------------

void DialoguePopupController::Nuke() {
    // Copied: losing the popup may deactivate (or destroy) this object.
    const Dialogue dialogue = dialogue_;
    hasDialogue_ = false;
    // The popup is given up before the rewards go out, because they can open popups of their own,
    // such as the document.
    if (core::hub::GameManager* game = core::hub::GameManager::Instance()) game->LosePopup();
    GiveRewards(dialogue);
}

// The rewards are tested one by one, so a single dialogue can give a document, keys, healing and
// an item together. One whose receiver is absent is passed over.
void DialoguePopupController::GiveRewards(const Dialogue& dialogue) {
    if (dialogue.RewardDocumentObject)
        if (auto* documents = core::base::Seam<core::seams::DocumentPopups>::Get())
            documents->OpenDocument(documentPopupPrefab, dialogue.RewardDocumentObject, true);
    player::progress::PlayerManager* progress = player::progress::PlayerManager::Instance();
    if (dialogue.KeyReward > 0 && progress) progress->AddInventoryKeys(dialogue.KeyReward);
    auto* player = player::character::PlayerController::Connected();
    // The live player character is healed if there is one; otherwise the stored health is set to
    // its maximum directly.
    if (dialogue.Heals) {
        if (player) player->Heal(player->GetMaxHealth());  // clamps to the maximum and tells the progress
        else if (progress) progress->SetCurrentHealth(progress->GetMaxHealth());
    }
    // An item whose CanSpawn says no is not handed out, whichever way it would have gone.
    if (dialogue.RewardItemObject && dialogue.RewardItemObject->CanSpawn()) {
        if (player) {
            player->PickupItem(dialogue.RewardItemObject, true);
        } else if (progress) {
            // No player character (a bare scene): the item still reaches the inventories.
            progress->InventoryAddItem(dialogue.RewardItemObject);
            dialogue.RewardItemObject->Pickup();
        }
    }
}

void DialoguePopupController::HashState(engine::StateHasher& hasher) const {
    // The segment, the letter and the closing flag are hashed; the timers and the animated poses
    // are not.
    hasher.AddInt(segmentIndex_);
    hasher.AddInt(typewriterIndex_);
    hasher.AddBool(disappearing_);
}

}  // namespace ui::dialogue
