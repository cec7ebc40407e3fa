#pragma once
// CompareCloud (the title scene): opens the cloud saved game, reads it, and
// when the cloud's copy is newer than the local one asks the player, through
// `choicePopup` (a two-button message popup), which one to keep.
//
// Its sign-in subscription is the manager's lasting one
// (Achievements::OpenCloudOnEverySignIn): nothing of this scene stays in it.
#include "engine/object/event.h"
#include "engine/object/field_traits.h"

namespace engine {
class Template;
}

namespace platform::achievements {

class CompareCloud : public engine::Component {
    SPROUT_COMPONENT(CompareCloud)
public:
    const engine::Template* choicePopup = nullptr;

    void Awake() override;
    void OnDestroy() override;

    void CloudOpen();
    void CloudRead();
    // The popup's answers; they need nothing of this component, so they stay
    // sound whatever happens to the scene while the popup is up.
    static void PopupClickButtonLocal();
    static void PopupClickButtonCloud(const std::string& sceneName);

    static void Describe(engine::TypeBuilder<CompareCloud>& t) { t.Field("choicePopup", &CompareCloud::choicePopup); }

private:
    engine::ListenerToken openToken_ = 0, readToken_ = 0;
};

}  // namespace platform::achievements
