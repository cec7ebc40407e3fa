/*
 * Keeps named actions whose bindings can be captured from the keyboard, saved and loaded as text.
 * On each input frame, OnInputFrame first lets a listening action capture a key, then works out
 * the value, edges and repeat of each action, and last updates the two-axis values built from
 * them. Capture, LoadBindings and the Action methods edit the same bindings_ lists that the frame
 * reads. A press also records the kind of device and the pad used, and Vibrate relies on that pad.
 */
#include "engine/input/action_set.h"

#include <algorithm>
#include <cmath>

#include "engine/base/log.h"

namespace engine::input {
namespace {

// LoadBindings compares the first non-blank line with this text exactly, so changing it makes it
// reject texts saved before.
constexpr std::string_view kBindingsHeader = "# sprout bindings v1";

std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t' || s.front() == '\r')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

}  // namespace

// ---- Action

void Action::AddDefaultBinding(const Binding& b) {
    // Kept in two lists so that rebinding, which edits bindings_, leaves the defaults intact. A
    // binding already in a list is not added to it again.
    if (std::find(defaults_.begin(), defaults_.end(), b) == defaults_.end()) defaults_.push_back(b);
    AddBinding(b);
}

bool Action::AddBinding(const Binding& b) {
    if (std::find(bindings_.begin(), bindings_.end(), b) != bindings_.end()) return false;
    bindings_.push_back(b);
    return true;
}

bool Action::RemoveBinding(const Binding& b) {
    auto it = std::find(bindings_.begin(), bindings_.end(), b);
    if (it == bindings_.end()) return false;
    bindings_.erase(it);
    return true;
}

std::optional<Key> Action::FirstKey() const {
    for (const Binding& b : bindings_)
        if (b.kind == BindingKind::Key) return b.key;
    return std::nullopt;
}

void Action::ListenForBinding() { set_.ListenForBinding(*this); }
bool Action::IsListeningForBinding() const { return set_.ListeningAction() == this; }
void Action::StopListeningForBinding() {
    // The set listens for one action at a time; the test keeps this call from ending another
    // action's turn.
    if (IsListeningForBinding()) set_.StopListening();
}

void Action::SetExternalValue(float value, InputKind source) {
    // OnInputFrame reads this value without clearing it, so it acts like a held input until it is
    // set again.
    external_ = Clamp01(value);
    externalSource_ = source;
}

// ---- TwoAxisAction

void TwoAxisAction::Update() {
    // Opposite directions cancel, and a diagonal of (1, 1) is cut to length 1, about (0.71, 0.71).
    Vec2 v{right_->Value() - left_->Value(), up_->Value() - down_->Value()};
    float len = v.Length();
    value_ = len > 1.0f ? v / len : v;
}

// ---- ActionSet

namespace {
// Serials of the sets alive now; a handful at most, so a short list serves.
// Never freed, so sets destroyed during static destruction can still leave it.
std::vector<std::uint64_t>& LiveSerials() {
    static auto* live = new std::vector<std::uint64_t>();
    return *live;
}
// Counts up and does not reuse a number, so IsLive cannot take a new set for a destroyed one, as
// comparing addresses could.
std::uint64_t g_nextSerial = 1;
}  // namespace

ActionSet::ActionSet(InputSystem& input) : FrameClient(input), serial_(g_nextSerial++) {
    LiveSerials().push_back(serial_);
}

ActionSet::~ActionSet() { std::erase(LiveSerials(), serial_); }

bool ActionSet::IsLive(std::uint64_t serial) {
    for (std::uint64_t s : LiveSerials())
        if (s == serial) return true;
    return false;
}

Action& ActionSet::CreateAction(std::string name) {
    actions_.push_back(std::unique_ptr<Action>(new Action(*this, std::move(name))));
    return *actions_.back();
}

TwoAxisAction& ActionSet::CreateTwoAxisAction(Action& negativeX, Action& positiveX, Action& negativeY,
                                              Action& positiveY) {
    twoAxis_.push_back(std::unique_ptr<TwoAxisAction>(new TwoAxisAction(negativeX, positiveX, negativeY, positiveY)));
    return *twoAxis_.back();
}

Action* ActionSet::Find(std::string_view name) const {
    for (const auto& a : actions_)
        if (a->name_ == name) return a.get();
    return nullptr;
}

void ActionSet::SetLastInputType(InputKind kind) {
    if (kind == InputKind::None || kind == lastInputType_) return;
    lastInputType_ = kind;
    OnLastInputTypeChanged.Invoke(kind);
}

bool ActionSet::Vibrate(float intensity, float seconds) {
    InputSystem* input = Input();
    // OnInputFrame sets activePad_ on a press that came from a controller, so the rumble goes to
    // the pad last used.
    if (!input || activePad_ < 0) return false;
    auto ms = static_cast<std::uint32_t>(std::max(0.0f, seconds) * 1000.0f);
    return input->Rumble(activePad_, intensity, intensity, ms);
}

void ActionSet::ListenForBinding(Action& action, ListenOptions options) {
    if (&action.set_ != this) return;
    listening_ = &action;
    listenOptions_ = options;
    listenResult_ = ListenResult::Listening;
}

void ActionSet::StopListening() {
    // Returning early when idle keeps the Bound or Cancelled result of the last capture readable.
    if (!listening_) return;
    listening_ = nullptr;
    listenResult_ = ListenResult::Stopped;
}

// Needs listening_ to be set, which OnInputFrame checks. The loop handles at most one key, since
// each path through its body returns; with no key down, listening goes on.
void ActionSet::Capture(const Keyboard& keys) {
    for (Key k : keys.KeysDownThisFrame()) {
        if (listenOptions_.cancelKey != Key::None && k == listenOptions_.cancelKey) {
            listening_ = nullptr;
            listenResult_ = ListenResult::Cancelled;
            return;
        }
        Binding b = Binding::FromKey(k);
        auto& list = listening_->bindings_;
        auto firstKey = std::find_if(list.begin(), list.end(), [](const Binding& x) { return x.kind == BindingKind::Key; });
        // The first key binding is replaced in place, and bindings that are not keys stay. With
        // key A, a pad button and key B in the list, pressing B leaves key B and the pad button.
        // firstKey stays valid during the erasing because equal entries can come only after it.
        if (firstKey != list.end()) {
            *firstKey = b;
            // The same key twice in one action would be redundant.
            for (auto it = list.begin(); it != list.end();)
                it = (it != firstKey && *it == b) ? list.erase(it) : it + 1;
        } else {
            list.insert(list.begin(), b);
        }
        log::Info("input: '" + listening_->name_ + "' bound to " + std::string(KeyName(k)));
        listening_ = nullptr;
        listenResult_ = ListenResult::Bound;
        return;
    }
}

void ActionSet::OnInputFrame(const InputSystem& input, float unscaledDt) {
    // Taken before Capture, which may clear listening_. The key just bound therefore reports no
    // press this frame, and as held_ is still updated below, keeping it down is no new press in
    // the next frame either.
    capturedThisFrame_ = listening_ != nullptr;
    if (listening_) Capture(input.GetKeyboard());
    // Being disabled is quiet too: held actions drop to 0 without reporting a release.
    bool quiet = capturedThisFrame_ || !enabled_;

    BindingReader reader{input.GetKeyboard(), input.GetMouse(), input.GetPads(), padSlot, deadZone};
    for (const auto& ap : actions_) {
        Action& a = *ap;
        float value = 0;
        InputKind source = InputKind::None;
        int slot = -1;
        bool tapped = false;
        if (enabled_) {
            for (const Binding& b : a.bindings_) {
                int from = -1;
                float v = reader.Value(b, &from);
                // Strictly greater, so on equal values the earlier binding decides source and
                // slot.
                if (v > value) {
                    value = v;
                    source = b.Source();
                    slot = from;
                }
                // A press and release between two frames still counts as a press.
                if (v == 0 && b.IsDigital() && reader.WentDown(b)) {
                    tapped = true;
                    if (source == InputKind::None) source = b.Source();
                }
            }
            if (a.external_ > value) {
                value = a.external_;
                source = a.externalSource_;
                slot = -1;
            }
        }
        bool held = value >= pressThreshold && value > 0;
        // A tap sets pressed and released in the same frame, unless the action is held now or was
        // held in the last frame.
        tapped = tapped && !held && !a.held_;
        bool pressed = (held && !a.held_) || tapped;
        bool released = (!held && a.held_) || tapped;
        a.value_ = value;
        a.held_ = held;
        a.pressed_ = pressed && !quiet;
        a.released_ = released && !quiet;
        // Runs in quiet frames as well so the repeat state follows held; just the report is
        // suppressed.
        bool repeated = a.repeat_.Update(held, pressed, unscaledDt, repeat);
        a.repeated_ = repeated && !quiet;
        if (a.pressed_) {
            a.source_ = source;
            if (source == InputKind::Controller && slot >= 0) activePad_ = slot;
            SetLastInputType(source);
        }
    }
    for (const auto& t : twoAxis_) t->Update();
}

// ---- saved form

std::string ActionSet::SaveBindings() const {
    std::string out(kBindingsHeader);
    out += '\n';
    // An action without bindings is written as its name and " =", which LoadBindings reads back as
    // an empty list, so unbound stays unbound.
    for (const auto& a : actions_) {
        out += a->name_;
        out += " =";
        for (const Binding& b : a->bindings_) {
            out += ' ';
            out += BindingToText(b);
        }
        out += '\n';
    }
    return out;
}

// Works in two steps: the whole text is parsed into a local list, then applied. An error on any
// line thus leaves all bindings as they were, and actions the text does not list keep theirs.
BindingsLoadResult ActionSet::LoadBindings(std::string_view text) {
    BindingsLoadResult result;
    auto fail = [&](int line, std::string why) {
        result.ok = false;
        result.line = line;
        result.error = std::move(why);
        result.warnings.clear();
        log::Warning("input: saved bindings rejected (line " + std::to_string(line) + "): " + result.error);
        return result;
    };

    std::vector<std::pair<Action*, std::vector<Binding>>> parsed;
    int lineNumber = 0;
    bool sawHeader = false;
    size_t pos = 0;
    while (pos < text.size()) {
        size_t end = text.find('\n', pos);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = Trim(text.substr(pos, end - pos));
        pos = end + 1;
        ++lineNumber;
        if (!sawHeader) {
            if (line.empty()) continue;
            if (line != kBindingsHeader) return fail(lineNumber, "not a saved bindings text (expected '" +
                                                                     std::string(kBindingsHeader) + "')");
            sawHeader = true;
            continue;
        }
        if (line.empty() || line.front() == '#') continue;
        size_t eq = line.find('=');
        if (eq == std::string_view::npos) return fail(lineNumber, "expected 'Action Name = bindings...'");
        std::string_view name = Trim(line.substr(0, eq));
        if (name.empty()) return fail(lineNumber, "missing action name");
        std::vector<Binding> bindings;
        std::string_view rest = line.substr(eq + 1);
        size_t i = 0;
        while (i < rest.size()) {
            while (i < rest.size() && (rest[i] == ' ' || rest[i] == '\t')) ++i;
            size_t start = i;
            while (i < rest.size() && rest[i] != ' ' && rest[i] != '\t') ++i;
            if (start == i) break;
            std::string_view word = rest.substr(start, i - start);
            auto b = BindingFromText(word);
            if (!b) return fail(lineNumber, "bad binding '" + std::string(word) + "'");
            if (std::find(bindings.begin(), bindings.end(), *b) == bindings.end()) bindings.push_back(*b);
        }
        // Looked up after the words are parsed, so a bad binding rejects the text even under an
        // unknown name, while an unknown name alone gives a warning.
        Action* action = Find(name);
        if (!action) {
            result.warnings.push_back("unknown action '" + std::string(name) + "' skipped");
            continue;
        }
        for (const auto& p : parsed)
            if (p.first == action) return fail(lineNumber, "action '" + std::string(name) + "' listed twice");
        parsed.emplace_back(action, std::move(bindings));
    }
    if (!sawHeader) return fail(lineNumber, "empty bindings text");

    for (auto& [action, bindings] : parsed) action->bindings_ = std::move(bindings);
    for (const std::string& w : result.warnings) log::Warning("input: saved bindings: " + w);
    result.ok = true;
    return result;
}

// Listening ends first, so that a key pressed later cannot overwrite a restored binding.
void ActionSet::ResetBindings() {
    StopListening();
    for (const auto& a : actions_) a->ResetBindings();
}

}  // namespace engine::input
