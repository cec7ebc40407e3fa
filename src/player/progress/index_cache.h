#pragma once
// Save keys and terms are built from an asset's Index once, not on every ask;
// this notes which Index they were built for, so they follow a changed one.
#include <string>

namespace player::progress {

class IndexCache {
public:
    // True (and remembers `index`) when the texts must be rebuilt for it.
    bool NeedsRebuild(const std::string& index) {
        if (built_ && builtFor_ == index) return false;
        builtFor_ = index;
        built_ = true;
        return true;
    }

private:
    std::string builtFor_;
    bool built_ = false;
};

}  // namespace player::progress
