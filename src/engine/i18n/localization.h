#pragma once
// Terms and languages. The table (data/i18n/terms.csv) has a key column, then
// one column per language headed by the language's name as the player sees it
// ("English", "日本語", ...). The first language is the fallback: an empty cell
// in any other column shows the first language's text. A column whose header
// is empty or starts with "#" (translator notes, unfinished languages) is not
// offered as a language, and a row whose key starts with "#" is a comment.
//
// A missing term shows its key and logs one warning per key.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace engine::i18n {

inline constexpr const char* kDefaultTermsPath = "data/i18n/terms.csv";

using ListenerToken = std::uint64_t;
using LanguageChangedCallback = std::function<void(const std::string& language)>;

class Localization {
public:
    // The instance the game translates through.
    static Localization& Main();

    Localization() = default;
    Localization(const Localization&) = delete;
    Localization& operator=(const Localization&) = delete;

    // Replaces every term. Malformed lines are logged (file and line) and
    // skipped. False, with an error logged, when the file cannot be read or
    // has no language column; the terms loaded before stay in place then.
    bool Load(const std::string& path = kDefaultTermsPath);
    bool LoadFromText(std::string_view csv, std::string_view sourceName);

    // The text of `term` in the current language. The reference stays valid
    // until the next Load. The empty term translates to "" without a warning.
    const std::string& Translate(std::string_view term);
    bool Has(std::string_view term) const;
    size_t TermCount() const { return keys_.size(); }

    // Languages in table order (the first is the fallback).
    const std::vector<std::string>& Languages() const { return languages_; }
    // "" before anything is loaded.
    const std::string& CurrentLanguage() const;
    // -1 before anything is loaded.
    int CurrentLanguageIndex() const { return current_; }
    // Unknown name: logged, the current language stays. The change event
    // fires only when the language really changes.
    bool SetLanguage(std::string_view name);

    // Change event. Listeners joined during a dispatch are first called on the
    // next change; listeners may leave at any time, also from inside a call.
    ListenerToken JoinLanguageChanged(LanguageChangedCallback callback, const void* owner = nullptr);
    void LeaveLanguageChanged(ListenerToken token);
    void LeaveLanguageChangedOwner(const void* owner);
    size_t LanguageChangedListenerCount() const;

private:
    struct StringHash {
        using is_transparent = void;
        size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    struct Listener {
        ListenerToken token;
        const void* owner;
        LanguageChangedCallback callback;  // empty once it left
    };

    void SwitchTo(int index);
    void Dispatch();

    std::vector<std::string> languages_;
    int current_ = -1;
    std::vector<std::string> keys_;
    std::unordered_map<std::string, size_t, StringHash, std::equal_to<>> termIndex_;
    std::vector<std::string> texts_;  // term-major: texts_[term * languages + language]
    std::unordered_set<std::string, StringHash, std::equal_to<>> missing_;  // warned keys

    std::vector<Listener> listeners_;
    ListenerToken nextToken_ = 1;
    int dispatchDepth_ = 0;
};

// Leaves the language change event when it goes away (for components).
class LanguageSubscription {
public:
    LanguageSubscription() = default;
    LanguageSubscription(Localization& localization, LanguageChangedCallback callback);
    ~LanguageSubscription() { Reset(); }
    LanguageSubscription(LanguageSubscription&& other) noexcept;
    LanguageSubscription& operator=(LanguageSubscription&& other) noexcept;
    LanguageSubscription(const LanguageSubscription&) = delete;
    LanguageSubscription& operator=(const LanguageSubscription&) = delete;

    void Reset();
    bool Active() const { return localization_ != nullptr; }

private:
    Localization* localization_ = nullptr;
    ListenerToken token_ = 0;
};

// Unicode-aware case mapping for translated text.
std::string ToUpper(std::string_view text);
std::string ToLower(std::string_view text);

}  // namespace engine::i18n
