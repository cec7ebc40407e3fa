/*
 * Turns CSV text into a flat table of terms, serves translations from it and tells listeners when
 * the language changes. LoadFromText builds the new tables in locals and replaces the members once
 * nothing can reject the text any more, so a failed load leaves the earlier terms working.
 * Translate then reads texts_ through termIndex_ and current_. A change of language goes through
 * SwitchTo to Dispatch, which shares listeners_ with the Join and Leave methods: entries are
 * emptied first and erased when no dispatch is running.
 */
#include "engine/i18n/localization.h"

#include <algorithm>

#include "engine/base/files.h"
#include "engine/base/log.h"
#include "engine/base/utf8.h"
#include "engine/i18n/csv.h"

namespace engine::i18n {
namespace {

const std::string kEmpty;
constexpr size_t kMaxEncodingWarnings = 5;
constexpr std::string_view kFallbackLanguage = "English";

bool IsBlank(const std::vector<std::string>& fields) {
    return std::all_of(fields.begin(), fields.end(), [](const std::string& f) { return utf8::Trim(f).empty(); });
}

std::string Where(std::string_view source, size_t line) {
    return std::string(source) + ":" + std::to_string(line);
}

}  // namespace

Localization& Localization::Main() {
    static Localization instance;
    return instance;
}

bool Localization::Load(const std::string& path) {
    auto text = files::ReadText(path);
    if (!text) {
        log::Error("localization: cannot read terms file " + path + "; terms show their keys");
        return false;
    }
    return LoadFromText(*text, path);
}

bool Localization::LoadFromText(std::string_view csvText, std::string_view sourceName) {
    // A terms file saved as UTF-16 (a spreadsheet's "Unicode text") parses as
    // garbage; say so instead.
    const bool utf16Bom = csvText.size() >= 2 && ((static_cast<unsigned char>(csvText[0]) == 0xFF &&
                                                   static_cast<unsigned char>(csvText[1]) == 0xFE) ||
                                                  (static_cast<unsigned char>(csvText[0]) == 0xFE &&
                                                   static_cast<unsigned char>(csvText[1]) == 0xFF));
    // UTF-16 without a byte order mark is caught by the zero byte it stores beside each ASCII
    // character.
    if (utf16Bom || csvText.find('\0') != std::string_view::npos) {
        log::Warning("localization: " + std::string(sourceName) +
                     " is not UTF-8 text (it looks like UTF-16); save it as UTF-8. Terms not loaded");
        return false;
    }
    csv::Table table = csv::Parse(csvText);
    // Bytes that are not UTF-8 (a file in another encoding) are shown as
    // replacement characters; the first few lines are named.
    size_t badLines = 0;
    for (csv::Record& record : table.records) {
        bool bad = false;
        for (std::string& field : record.fields)
            if (!utf8::IsValid(field)) {
                field = utf8::Sanitize(field);
                bad = true;
            }
        // The counter runs on past the limit so the summary below can subtract: 8 bad records give
        // 5 named lines and "3 more".
        if (bad && ++badLines <= kMaxEncodingWarnings)
            log::Warning("localization: " + Where(sourceName, record.line) +
                         ": not valid UTF-8 (is the file in another encoding?); shown with replacement characters");
    }
    if (badLines > kMaxEncodingWarnings)
        log::Warning("localization: " + std::string(sourceName) + ": " + std::to_string(badLines - kMaxEncodingWarnings) +
                     " more lines are not valid UTF-8");
    for (const csv::Problem& p : table.problems) {
        log::Warning("localization: " + Where(sourceName, p.line) + ": " + p.reason + "; line skipped");
    }

    auto header = std::find_if(table.records.begin(), table.records.end(),
                               [](const csv::Record& r) { return !IsBlank(r.fields); });
    if (header == table.records.end()) {
        log::Error("localization: " + std::string(sourceName) + " has no header row; terms not loaded");
        return false;
    }

    // Which CSV column holds which language (-1: not a language).
    std::vector<int> columnLanguage(header->fields.size(), -1);
    std::vector<std::string> languages;
    // Column 0 holds the keys. A header of key, English, #notes, 日本語 gives columnLanguage {-1, 0,
    // -1, 1}, so skipped columns leave no gap in the language numbers.
    for (size_t c = 1; c < header->fields.size(); ++c) {
        const std::string name(utf8::Trim(header->fields[c]));
        if (name.empty() || name[0] == '#') continue;
        if (std::find(languages.begin(), languages.end(), name) != languages.end()) {
            log::Warning("localization: " + Where(sourceName, header->line) + ": language \"" + name +
                         "\" appears twice; the later column is ignored");
            continue;
        }
        columnLanguage[c] = static_cast<int>(languages.size());
        languages.push_back(name);
    }
    if (languages.empty()) {
        log::Error("localization: " + std::string(sourceName) + " has no language columns; terms not loaded");
        return false;
    }
    if (std::find(languages.begin(), languages.end(), kFallbackLanguage) == languages.end())
        log::Warning("localization: " + std::string(sourceName) + " has no " + std::string(kFallbackLanguage) +
                     " column; terms missing in a language fall back to \"" + languages.front() + "\"");

    const size_t languageCount = languages.size();
    std::vector<std::string> keys;
    std::unordered_map<std::string, size_t, StringHash, std::equal_to<>> index;
    std::vector<std::string> texts;
    for (auto row = header + 1; row != table.records.end(); ++row) {
        const std::vector<std::string>& fields = row->fields;
        // This also guards fields[0] below, as a record without fields counts as blank.
        if (IsBlank(fields)) continue;
        const std::string key(utf8::Trim(fields[0]));
        if (!key.empty() && key[0] == '#') continue;
        if (key.empty()) {
            log::Warning("localization: " + Where(sourceName, row->line) + ": row without a key; line skipped");
            continue;
        }
        // Surplus cells pass while they are empty: under a 3-cell header, a row of 5 whose last
        // two are empty is kept. Text in the fourth cell, as an unquoted comma produces, drops the
        // row, because its texts may have shifted into the wrong languages. Cells are not trimmed
        // here, so a lone space counts as text.
        const bool extraCells = fields.size() > header->fields.size() &&
                                !std::all_of(fields.begin() + static_cast<long>(header->fields.size()), fields.end(),
                                             [](const std::string& f) { return f.empty(); });
        if (extraCells) {
            log::Warning("localization: " + Where(sourceName, row->line) + ": term \"" + key + "\" has " +
                         std::to_string(fields.size()) + " cells but the header has " +
                         std::to_string(header->fields.size()) + "; line skipped");
            continue;
        }
        if (index.count(key)) {
            log::Warning("localization: " + Where(sourceName, row->line) + ": term \"" + key +
                         "\" is defined again; the first definition stays");
            continue;
        }
        index.emplace(key, keys.size());
        keys.push_back(key);
        // Each term owns a block of languageCount texts. With 3 languages, term 2 starts at 6 and
        // its language 1 is texts[7]. Cells the row lacks stay empty, which makes Translate fall
        // back.
        const size_t base = texts.size();
        texts.resize(base + languageCount);
        for (size_t c = 1; c < fields.size() && c < columnLanguage.size(); ++c) {
            if (columnLanguage[c] >= 0) texts[base + static_cast<size_t>(columnLanguage[c])] = fields[c];
        }
    }

    // A copy, because CurrentLanguage returns a reference into languages_, which is replaced on
    // the next line.
    const std::string previous = CurrentLanguage();
    languages_ = std::move(languages);
    keys_ = std::move(keys);
    termIndex_ = std::move(index);
    texts_ = std::move(texts);

    auto kept = std::find(languages_.begin(), languages_.end(), previous);
    current_ = -1;  // so that SwitchTo sees a change when the language differs
    // The language is kept by name, as its number may differ in the new table: if it moves from 1
    // to 2, current_ becomes 2 and no listener is called. On the first load previous is empty and
    // matches nothing, since empty headers were skipped, so SwitchTo(0) runs and listeners hear of
    // the first language.
    const int next = kept != languages_.end() ? static_cast<int>(kept - languages_.begin()) : 0;
    if (languages_[static_cast<size_t>(next)] == previous) {
        current_ = next;
    } else {
        SwitchTo(next);
    }
    log::Info("localization: " + std::to_string(keys_.size()) + " terms in " + std::to_string(languageCount) +
              " languages from " + std::string(sourceName));
    return true;
}

// The returned reference points into texts_, missing_ or kEmpty. An empty text in the current
// language yields language 0's text, which may itself be empty.
const std::string& Localization::Translate(std::string_view term) {
    if (term.empty()) return kEmpty;
    auto it = termIndex_.find(term);
    if (it != termIndex_.end() && current_ >= 0) {
        const size_t base = it->second * languages_.size();
        const std::string& text = texts_[base + static_cast<size_t>(current_)];
        return text.empty() ? texts_[base] : text;
    }
    // Before the first load this path serves each non-empty term. Elements of an unordered_set
    // stay put when it rehashes, so key references handed out earlier remain valid as more are
    // added.
    auto warned = missing_.find(term);
    if (warned != missing_.end()) return *warned;
    log::Warning("localization: missing term \"" + std::string(term) + "\"");
    return *missing_.emplace(term).first;
}

bool Localization::Has(std::string_view term) const { return termIndex_.find(term) != termIndex_.end(); }

const std::string& Localization::CurrentLanguage() const {
    return current_ >= 0 ? languages_[static_cast<size_t>(current_)] : kEmpty;
}

// Matches the name exactly, including case. Choosing the language already in use returns true
// without an event.
bool Localization::SetLanguage(std::string_view name) {
    auto it = std::find(languages_.begin(), languages_.end(), name);
    if (it == languages_.end()) {
        log::Warning("localization: unknown language \"" + std::string(name) + "\"; staying with \"" +
                     CurrentLanguage() + "\"");
        return false;
    }
    SwitchTo(static_cast<int>(it - languages_.begin()));
    return true;
}

void Localization::SwitchTo(int index) {
    if (index == current_) return;
    current_ = index;
    Dispatch();
}

// Calls may nest, since a callback can switch the language again. While dispatchDepth_ is above
// zero, entries are emptied but not erased, so the indices and count used by outer loops stay
// valid.
void Localization::Dispatch() {
    ++dispatchDepth_;
    const size_t count = listeners_.size();  // late joiners wait for the next change
    for (size_t i = 0; i < count; ++i) {
        if (!listeners_[i].callback) continue;
        // A copy: the callback may join listeners and move the vector.
        LanguageChangedCallback callback = listeners_[i].callback;
        // The name is read afresh for each call: if a callback answers a change to A by switching
        // to B, listeners later in the outer loop are told B.
        callback(CurrentLanguage());
    }
    if (--dispatchDepth_ == 0) {
        std::erase_if(listeners_, [](const Listener& l) { return !l.callback; });
    }
}

ListenerToken Localization::JoinLanguageChanged(LanguageChangedCallback callback, const void* owner) {
    // An empty callback marks an entry that has left, so none may be added; 0 is never a real
    // token.
    if (!callback) return 0;
    const ListenerToken token = nextToken_++;
    listeners_.push_back({token, owner, std::move(callback)});
    return token;
}

// A running Dispatch skips an emptied entry. The callback being executed is Dispatch's own copy,
// so a listener can leave during its own call. Token 0 matches nothing, as tokens start at 1.
void Localization::LeaveLanguageChanged(ListenerToken token) {
    for (Listener& l : listeners_) {
        if (l.token == token) l.callback = nullptr;
    }
    if (dispatchDepth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !l.callback; });
}

void Localization::LeaveLanguageChangedOwner(const void* owner) {
    // Null is the owner of listeners that joined without one, so a null argument must not match
    // them.
    if (!owner) return;
    for (Listener& l : listeners_) {
        if (l.owner == owner) l.callback = nullptr;
    }
    if (dispatchDepth_ == 0) std::erase_if(listeners_, [](const Listener& l) { return !l.callback; });
}

size_t Localization::LanguageChangedListenerCount() const {
    return static_cast<size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return bool(l.callback); }));
}

// Keeps a plain pointer, so the Localization must outlive the subscription.
LanguageSubscription::LanguageSubscription(Localization& localization, LanguageChangedCallback callback)
    : localization_(&localization), token_(localization.JoinLanguageChanged(std::move(callback))) {}

LanguageSubscription::LanguageSubscription(LanguageSubscription&& other) noexcept
    : localization_(other.localization_), token_(other.token_) {
    // Emptied so that the source's destructor does not leave the event on behalf of the new
    // holder.
    other.localization_ = nullptr;
    other.token_ = 0;
}

LanguageSubscription& LanguageSubscription::operator=(LanguageSubscription&& other) noexcept {
    if (this != &other) {
        Reset();
        localization_ = other.localization_;
        token_ = other.token_;
        other.localization_ = nullptr;
        other.token_ = 0;
    }
    return *this;
}

// Clearing both fields makes a second call do nothing, which matters because the destructor calls
// this again after an explicit Reset.
void LanguageSubscription::Reset() {
    if (localization_) localization_->LeaveLanguageChanged(token_);
    localization_ = nullptr;
    token_ = 0;
}

std::string ToUpper(std::string_view text) { return utf8::ToUpper(text); }
std::string ToLower(std::string_view text) { return utf8::ToLower(text); }

}  // namespace engine::i18n
