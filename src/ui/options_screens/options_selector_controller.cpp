/*
 * Drives one options row that picks a value from a list of labels. A push left or right, a click,
 * or a row of the pop-down list changes selection; each of these calls ShowChoice and then raises
 * OnChangedValue, while SetSelection and SetOptions change the display without the event. OnSelect
 * turns on the highlighted look and lets Update read pushes; Close turns both off and hides the
 * list. Awake records the resting positions that the sway, slide and shake are measured from, so
 * it has to run before any of them.
 */
#include "ui/options_screens/options_selector_controller.h"

#include <algorithm>
#include <cmath>

#include "engine/i18n/localization.h"
#include "engine/object/game_object.h"
#include "engine/runtime/state_hash.h"
#include "engine/scene/template.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/tween/tween.h"
#include "engine/ui/button.h"
#include "engine/ui/event_system.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "ui/options/options_manager.h"
#include "ui/options_screens/options_look.h"
#include "ui/pause/menu_input.h"

namespace ui::options_screens {

SPROUT_REGISTER_COMPONENT(OptionsSelectorController, engine::ui::Selectable)

namespace {
// A push counts once the stick or keys are past this, and again only after coming back inside it.
constexpr float kPushThreshold = 0.75f;

// Accepts null, so callers can pass the Get() of an unset reference and test only the result.
engine::ui::RectTransform* RectOf(engine::Component* c) {
    return c ? c->gameObject()->GetComponent<engine::ui::RectTransform>() : nullptr;
}
}  // namespace

void OptionsSelectorController::Describe(engine::TypeBuilder<OptionsSelectorController>& t) {
    using C = OptionsSelectorController;
    t.Field("options", &C::options)
        .Field("shakesOnSelection", &C::shakesOnSelection)
        .Field("animTime", &C::animTime)
        .Field("animEase", &C::animEase)
        .Field("animScale", &C::animScale)
        .Field("selectedColor", &C::selectedColor)
        .Field("deselectedColor", &C::deselectedColor)
        .Field("arrowHiddenColor", &C::arrowHiddenColor)
        .Field("powerSelectedValue", &C::powerSelectedValue)
        .Field("colorEase", &C::colorEase)
        .Field("lerpSpeed", &C::lerpSpeed)
        .Field("arrowAmp", &C::arrowAmp)
        .Field("arrowFreq", &C::arrowFreq)
        .Field("slideOffset", &C::slideOffset)
        .Field("slideEase", &C::slideEase)
        .Field("defaultShakeAmount", &C::defaultShakeAmount)
        .Field("shakeDecay", &C::shakeDecay)
        .Field("selectAudio", &C::selectAudio)
        .Field("pressAudio", &C::pressAudio)
        .Field("text", &C::text)
        .Field("selectionText", &C::selectionText)
        .Field("selectionButton", &C::selectionButton)
        .Field("arrowImages", &C::arrowImages)
        .Field("popdownList", &C::popdownList)
        .Field("popdownRow", &C::popdownRow)
        .Field("isEnablePopdown", &C::isEnablePopdown)
        .Method("ClickButtonChange", &C::ClickButtonChange);
}

// Resting positions are read here, before any animation has moved the parts.
void OptionsSelectorController::Awake() {
    Selectable::Awake();
    selectOnPointerEnter = true;
    arrowBase_.clear();
    // An arrow without a rect still adds an entry, which keeps arrowBase_ in step with arrowImages
    // by index.
    for (auto& arrow : arrowImages)
        if (auto* rect = RectOf(arrow.Get())) arrowBase_.push_back(rect->AnchoredPosition());
        else arrowBase_.push_back({});
    if (auto* rect = RectOf(text.Get())) labelBase_ = rect->AnchoredPosition();
    if (auto* rect = RectOf(selectionText.Get())) choiceBase_ = rect->AnchoredPosition();
    if (auto* button = selectionButton.Get()) button->onClick.AddListener([this] { ClickButtonChange(); }, this);
    // The row is a template: it stays hidden, and ShowPopdown activates its copies.
    if (auto* row = popdownRow.Get()) row->SetActive(false);
    // Safe to pass the field to itself, since the parameter is a copy; this builds the lowercase
    // labels and shows the first choice.
    SetOptions(options);
}

void OptionsSelectorController::Start() {
    // The panel may have selected it already, in the frame it was first shown.
    if (!selected) Close(true);
}

// The list closes first because its rows carry indices into the old options. Setting shownChoice_
// to -1 makes ShowChoice write the label even if the index is unchanged, as the text behind it may
// differ.
void OptionsSelectorController::SetOptions(std::vector<std::string> labels) {
    HidePopdown();
    options = std::move(labels);
    lowerOptions_.clear();
    lowerOptions_.reserve(options.size());
    for (const std::string& o : options) lowerOptions_.push_back(engine::i18n::ToLower(o));
    shownChoice_ = -1;
    ShowChoice();
}

// Raises no event, so a stored value can be shown without being reported as a change. While there
// are no options the index is kept as given, and it is clamped once SetOptions supplies some.
void OptionsSelectorController::SetSelection(int index) {
    selection = index;
    ShowChoice();
}

// Passing false does not show the row; it only lets the popup activate it when its panel is next
// displayed.
void OptionsSelectorController::SetHidden(bool value) {
    hidden = value;
    if (hidden) gameObject()->SetActive(false);
}

// Brings selection into range, so 7 with three options becomes 2. Update calls this every frame,
// and the shownChoice_ test keeps that from setting the text each time.
void OptionsSelectorController::ShowChoice() {
    if (lowerOptions_.empty()) return;
    selection = std::clamp(selection, 0, static_cast<int>(lowerOptions_.size()) - 1);
    if (selection == shownChoice_) return;
    shownChoice_ = selection;
    if (auto* t = selectionText.Get()) t->SetText(lowerOptions_[static_cast<size_t>(selection)]);
}

void OptionsSelectorController::ClickButtonChange() {
    // The list is for fingers: a click by mouse, or with a pad, steps like a push.
    if (!isEnablePopdown || WantsFocus()) {
        if (options.empty()) return;
        // Wraps past the end: with four options, 3 goes to 0.
        selection = (selection + 1) % static_cast<int>(options.size());
        ShowChoice();
        OnChangedValue.Invoke(selection);
        return;
    }
    if (PopdownShown()) HidePopdown();
    else ShowPopdown();
    // Makes the next Update ignore the pointer release that belongs to this click, which would
    // otherwise close the list just opened.
    isClickButton = true;
}

void OptionsSelectorController::Step(int direction) {
    const int n = static_cast<int>(options.size());
    if (n < 2 || direction == 0) return;
    pressAudio.Play();
    // Adding n - 1 steps back without a negative operand, whose remainder would be negative in
    // C++: with n = 4, choice 0 gives (0 + 3) % 4 = 3.
    selection = direction > 0 ? (selection + 1) % n : (selection + n - 1) % n;
    ShowChoice();
    if (engine::ui::Text* choice = selectionText.Get()) {
        auto* rect = RectOf(choice);
        if (rect) {
            // The new label starts to the side of the push and slides home. Home is the position
            // from Awake, not the current one, so a step taken during a slide still aims at the
            // right place.
            rect->SetAnchoredPosition(choiceBase_ + engine::Vec2{direction > 0 ? slideOffset : -slideOffset, 0});
            // The tween may outlive the label, so its callbacks look the rect up through a Ref
            // each time.
            engine::Ref<engine::ui::RectTransform> r(rect);
            const engine::Vec2 home = choiceBase_;
            engine::tween::Tween::To(
                choice->gameObject(), [r] { return r.Get() ? r.Get()->AnchoredPosition() : engine::Vec2{}; },
                [r](engine::Vec2 v) {
                    if (auto* p = r.Get()) p->SetAnchoredPosition(v);
                },
                home, animTime)
                .SetEase(slideEase)
                .SetUpdate(engine::tween::Unscaled);
        }
        // Starting from the hidden colour makes the new label fade in as it slides.
        choice->SetColor(Brighter(arrowHiddenColor, powerSelectedValue));
        FadeColor(choice, Brighter(selectedColor, powerSelectedValue), animTime, colorEase);
    }
    OnChangedValue.Invoke(selection);
    if (shakesOnSelection) {
        // Read after the event, so a listener that changes the screenshake setting already affects
        // this shake. Without a manager the shake has full strength.
        const auto* manager = ui::options::OptionsManager::Instance();
        shakeAmount = defaultShakeAmount * (manager ? manager->GetScreenshake() : 1.0f);
    }
}

// Runs on unscaled time, as the popup stops game time. The order matters: the pop-down and the
// animations are handled for every row, then rows with fewer than two options leave, and only a
// selected row goes on to read pushes.
void OptionsSelectorController::Update() {
    const float dt = engine::Time::unscaledDeltaTime();
    if (auto* events = engine::ui::EventSystem::Current(); events && events->PointerReleasedThisFrame() && !isClickButton)
        HidePopdown();
    isClickButton = false;

    const float wave = std::sin(static_cast<float>(engine::Time::unscaledTime()) * arrowFreq);
    for (size_t i = 0; i < arrowImages.size() && i < arrowBase_.size(); ++i) {
        engine::ui::Image* arrow = arrowImages[i].Get();
        auto* rect = RectOf(arrow);
        if (!rect) continue;
        // A mirrored arrow has a negative x scale and so moves the opposite way. With arrowAmp 4,
        // arrowEffect 1 and wave 0.5, scales of 1 and -1 give offsets of +2 and -2.
        const float side = arrow->gameObject()->transform().LocalScale().x;
        rect->SetAnchoredPosition(arrowBase_[i] + engine::Vec2{arrowAmp * arrowEffect * side * wave, 0});
    }

    // The label shakes after a change; an idle label draws no random numbers.
    if (shakeAmount > 0.01f) {
        if (auto* rect = RectOf(text.Get())) {
            engine::Random& random = engine::Random::Shared();
            rect->SetAnchoredPosition(labelBase_ + engine::Vec2{random.RangeFloat(-shakeAmount, shakeAmount),
                                                                random.RangeFloat(-shakeAmount, shakeAmount)});
        }
        // Shrinks once per frame: from 8 with a decay of 0.5 the next frames use 4, then 2, until
        // it is 0.01 or less.
        shakeAmount *= shakeDecay;
        shaking_ = true;
    } else if (shaking_) {
        // Runs once after a shake to put the label back exactly; shaking_ keeps idle frames from
        // setting the position again.
        shakeAmount = 0;
        shaking_ = false;
        if (auto* rect = RectOf(text.Get())) rect->SetAnchoredPosition(labelBase_);
    }

    if (options.empty()) return;
    ShowChoice();
    if (options.size() < 2) return;

    // The clamp stops a long frame from overshooting. With lerpSpeed 10 and dt 0.02, k is 0.2 and
    // arrowEffect goes 0, 0.2, 0.36; with dt 0.5, k is 1 and it lands on the target.
    const float k = std::clamp(lerpSpeed * dt, 0.0f, 1.0f);
    if (!selected) {
        arrowEffect += (0 - arrowEffect) * k;
        return;
    }
    arrowEffect += (1 - arrowEffect) * k;

    const float x = ui::pause::MenuMove().x;
    if (std::fabs(x) <= kPushThreshold) {
        ticked = false;
        return;
    }
    // One push gives one step: a stick held at 0.9 steps on the first frame only, until it comes
    // back to 0.75 or less.
    if (ticked) return;
    ticked = true;
    Step(x > 0 ? 1 : -1);
}

// Without focus this returns before selected is set, so for touch players the row keeps its plain
// look and Update reads no pushes.
void OptionsSelectorController::OnSelect() {
    Selectable::OnSelect();
    if (!WantsFocus()) return;
    selectAudio.Play();
    selected = true;
    // A push held while the focus arrives waits for a release.
    ticked = std::fabs(ui::pause::MenuMove().x) > kPushThreshold;
    if (auto* label = text.Get()) {
        PopScale(label->gameObject(), animScale, animTime, animEase);
        FadeColor(label, selectedColor, animTime, colorEase);
    }
    FadeColor(selectionText.Get(), Brighter(selectedColor, powerSelectedValue), animTime, colorEase);
    for (auto& arrow : arrowImages) FadeColor(arrow.Get(), selectedColor, animTime, colorEase);
}

void OptionsSelectorController::OnDeselect() {
    Selectable::OnDeselect();
    Close(false);
}

// Closes instantly, since a row switched off in mid-fade gets no later Update to finish in and
// would come back half highlighted.
void OptionsSelectorController::OnDisable() {
    Selectable::OnDisable();
    Close(true);
}

// Instant passes zero time, which makes FadeColor set the colours directly, and also puts the
// arrows back at rest. Otherwise the colours fade and Update eases the arrows down.
void OptionsSelectorController::Close(bool instant) {
    selected = false;
    const float time = instant ? 0 : animTime;
    FadeColor(text.Get(), deselectedColor, time, colorEase);
    FadeColor(selectionText.Get(), Brighter(deselectedColor, powerSelectedValue), time, colorEase);
    for (auto& arrow : arrowImages) FadeColor(arrow.Get(), arrowHiddenColor, time, colorEase);
    if (instant) {
        arrowEffect = 0;
        for (size_t i = 0; i < arrowImages.size() && i < arrowBase_.size(); ++i)
            if (auto* rect = RectOf(arrowImages[i].Get())) rect->SetAnchoredPosition(arrowBase_[i]);
    }
    HidePopdown();
}

// Builds the list afresh each time, first removing old rows. Does nothing if the list, the
// template or the options are missing.
void OptionsSelectorController::ShowPopdown() {
    HidePopdown();
    engine::GameObject* list = popdownList.Get();
    engine::GameObject* row = popdownRow.Get();
    if (!list || !row || options.empty()) return;
    // The current choice first, with its marker, then every other in order.
    std::vector<int> order{selection};
    // With four options and selection 2 the order becomes 2, 0, 1, 3.
    for (int i = 0; i < static_cast<int>(options.size()); ++i)
        if (i != selection) order.push_back(i);
    for (size_t at = 0; at < order.size(); ++at) {
        const int choice = order[at];
        engine::GameObject* copy = engine::Instantiate(row, list);
        if (!copy) continue;
        // Named and bound by option index, not by place in the list, so ChooseRow gets a value it
        // can use directly.
        copy->SetName("Row" + std::to_string(choice));
        copy->SetActive(true);
        if (auto* rect = copy->GetComponent<engine::ui::RectTransform>()) {
            const engine::Vec2 base = rect->AnchoredPosition();
            // Each row sits its own height below the one before: at place 2 with height 40 it is
            // 80 lower than the template.
            rect->SetAnchoredPosition({base.x, base.y - static_cast<float>(at) * rect->SizeDelta().y});
        }
        if (auto* label = copy->GetComponentInChildren<engine::ui::Text>())
            label->SetText(lowerOptions_[static_cast<size_t>(choice)]);
        if (engine::GameObject* marker = copy->FindChild("Marker")) marker->SetActive(at == 0);
        if (auto* button = copy->GetComponent<engine::ui::Button>())
            button->onClick.AddListener([this, choice] { ChooseRow(choice); }, this);
        rows_.push_back(copy);
    }
    // Moved last, with its rows already laid out, into the layer above the panels; HidePopdown
    // brings it back.
    if (engine::GameObject* layer = heightOptionFolder.Get()) list->SetParent(layer, true);
}

// An empty rows_ means there is nothing to undo, so callers need not check first. Otherwise the
// copies are destroyed and the list returns under the choice text, or under this object if there
// is none.
void OptionsSelectorController::HidePopdown() {
    if (rows_.empty()) return;
    for (auto& row : rows_)
        if (engine::GameObject* r = row.Get()) engine::GameObject::Destroy(r);
    rows_.clear();
    if (engine::GameObject* list = popdownList.Get()) {
        engine::GameObject* home = selectionText.Get() ? selectionText.Get()->gameObject() : gameObject();
        if (list->parent() != home) list->SetParent(home, true);
    }
}

// The check guards against a row index that no longer fits the options. The list is not closed
// here: clearing isClickButton lets Update close it on the pointer release.
void OptionsSelectorController::ChooseRow(int choice) {
    if (choice < 0 || choice >= static_cast<int>(options.size())) return;
    selection = choice;
    ShowChoice();
    OnChangedValue.Invoke(selection);
    isClickButton = false;
}

// Covers the choice and the input latch; the animation values are left out.
void OptionsSelectorController::HashState(engine::StateHasher& hasher) const {
    hasher.AddInt(selection);
    hasher.AddBool(selected);
    hasher.AddBool(ticked);
}

}  // namespace ui::options_screens
