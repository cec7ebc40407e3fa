#pragma once
// A random element of a list, drawn from the shared generator: null (and
// one warning per list name) when the list is empty, instead of reading out
// of range.
#include <string>
#include <unordered_set>
#include <vector>

#include "engine/base/log.h"
#include "engine/time/random.h"

namespace combat::enemies {

template <class T>
const T* RandomPick(const std::vector<T>& list, const char* what) {
    if (list.empty()) {
        static std::unordered_set<std::string> told;
        if (told.insert(what).second) engine::log::Warning(std::string(what) + " is empty; nothing is picked");
        return nullptr;
    }
    return &list[static_cast<size_t>(engine::Random::Shared().RangeInt(0, static_cast<int>(list.size())))];
}

}  // namespace combat::enemies
