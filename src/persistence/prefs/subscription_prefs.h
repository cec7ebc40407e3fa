#pragma once
// SubscriptionIntPrefs and SubscriptionFloatPrefs: one entry of the device
// preference store held in memory, with subscribers told of every
// assignment (also of an unchanged value). Creating one loads the stored
// value (0 when absent) and assigns it, which writes it back.
//
// Header-only (one template for both kinds); the game manager holds one
// ("isReviewed").
#include <cstdint>
#include <functional>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "engine/prefs/prefs.h"
#include "persistence/prefs/value_text.h"

namespace persistence::prefs {

using PrefsSubscription = std::uint64_t;

template <class V>
class SubscriptionPrefs {
    static_assert(std::is_same_v<V, int> || std::is_same_v<V, float>, "preferences hold int or float");

public:
    using Callback = std::function<void(V)>;

    explicit SubscriptionPrefs(std::string name) : _name(std::move(name)) {
        evtChange.push_back({0, [](V) {}});
        SetValue(Stored());
    }

    V Value() const { return _value; }
    // Stores the value under the key and tells every subscriber, in
    // subscription order. A subscriber may (un)subscribe during the call; the
    // change applies from the next assignment.
    void SetValue(V value) {
        _value = value;
        if constexpr (std::is_same_v<V, int>) engine::Prefs::SetInt(_name, value);
        else engine::Prefs::SetFloat(_name, value);
        const std::vector<Entry> subscribers = evtChange;
        for (const Entry& e : subscribers) e.callback(value);
    }

    // Returns a token for UnSubscribe.
    PrefsSubscription Subscribe(Callback callback) {
        evtChange.push_back({++lastToken_, std::move(callback)});
        return lastToken_;
    }
    // Removing one that is not subscribed does nothing.
    void UnSubscribe(PrefsSubscription token) {
        std::erase_if(evtChange, [token](const Entry& e) { return e.token == token && token != 0; });
    }

    const std::string& Name() const { return _name; }
    // The value in its default decimal text.
    std::string ToString() const {
        if constexpr (std::is_same_v<V, int>) return std::to_string(_value);
        else return FloatText(_value);
    }

private:
    struct Entry {
        PrefsSubscription token;
        Callback callback;
    };

    V Stored() const {
        if constexpr (std::is_same_v<V, int>) return engine::Prefs::GetInt(_name, 0);
        else return engine::Prefs::GetFloat(_name, 0);
    }

    V _value{};
    std::string _name;
    std::vector<Entry> evtChange;  // starts with one callback that does nothing
    PrefsSubscription lastToken_ = 0;
};

using SubscriptionIntPrefs = SubscriptionPrefs<int>;
using SubscriptionFloatPrefs = SubscriptionPrefs<float>;

}  // namespace persistence::prefs
