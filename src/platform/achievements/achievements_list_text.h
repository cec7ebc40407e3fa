#pragma once
// AchievementsListText: fills its text with the achievements unlocked so far
// (the stand-in platform's record), one per line under a heading; the text
// of the achievements screen.
#include <string>

#include "engine/object/field_traits.h"

namespace platform::achievements {

class AchievementsListText : public engine::Component {
    SPROUT_COMPONENT(AchievementsListText)
public:
    std::string titleTerm = "achievements_unlocked";
    std::string noneTerm = "achievements_none";

    void Start() override { Refresh(); }
    void Refresh();
    // The lines shown (without the heading), in table order: a document's or
    // an item's own name, else the term "achievement_" + the key in lower
    // case, else the key made readable ("GAME_BEAT" reads "Game beat").
    static std::string UnlockedLines();

    static void Describe(engine::TypeBuilder<AchievementsListText>& t) {
        t.Field("titleTerm", &AchievementsListText::titleTerm).Field("noneTerm", &AchievementsListText::noneTerm);
    }
};

}  // namespace platform::achievements
