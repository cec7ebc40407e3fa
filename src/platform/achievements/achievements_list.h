#pragma once
// AchievementsList: the game-side achievement keys and the platform
// identifier each one is reported under. A key with an empty identifier is
// known but reports nothing.
#include <string>
#include <string_view>
#include <vector>

namespace platform::achievements {

struct AchievementEntry {
    std::string key;
    std::string idPlatform;  // "" for keys that report nothing
    std::string number;      // position in the platform's list ("" when none)
};

class AchievementsList {
public:
    // Every key, in table order.
    static const std::vector<AchievementEntry>& All();
    // The entry of that key, or nullptr.
    static const AchievementEntry* Find(std::string_view key);
};

}  // namespace platform::achievements
