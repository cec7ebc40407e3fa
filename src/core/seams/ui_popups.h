#pragma once
// Seams provided by ui/popups (the story popups, not built yet): each call
// creates its popup through GameManager and sets it up, and is refused
// (false) when a popup is already up.
//   PlayerPopups  implemented by the popups module; called by the player
//                 character (item and trinket cards, death, toasts, documents)
//                 and the world props.
//   EnemyPopups   implemented by the popups module; called by EnemyBase
//                 (cutscenes, boss cards, enemy dialogue).
//   StoryPopups   implemented by the popups module; called by the story page
//                 (PlotController). Without one the page shows nothing and
//                 goes on as if each popup had been closed.
// Toast is the one-time hint that the toast popup shows.
#include <string>

#include "core/base/seam.h"
#include "engine/object/field_traits.h"
#include "engine/render/sprite.h"

namespace engine {
class Template;
}  // namespace engine

namespace player::progress {
class ItemObject;
class TrinketObject;
class DocumentObject;
}  // namespace player::progress

namespace combat::life {
class EnemyBase;
}  // namespace combat::life

namespace core::seams {

// A one-time hint: text "toast_" + Index, remembered under "toast_" + Index + "_acknowledged".
struct Toast {
    SPROUT_RECORD(Toast)
public:
    const engine::render::Sprite* Icon = nullptr;
    std::string Index;
    std::string AcknowledgedKey() const { return "toast_" + Index + "_acknowledged"; }
    // Read from the save store (false without one).
    bool GetAcknowledged() const;
    static void Describe(engine::TypeBuilder<Toast>& t) { t.Field("Icon", &Toast::Icon).Field("Index", &Toast::Index); }
};

// The popups the player character and the props open.
class PlayerPopups {
public:
    virtual ~PlayerPopups() = default;
    virtual bool OpenGetItem(const engine::Template* prefab, const player::progress::ItemObject* item) = 0;
    virtual bool OpenGetTrinket(const engine::Template* prefab, const player::progress::TrinketObject* trinket) = 0;
    virtual bool OpenDeath(const engine::Template* prefab) = 0;
    virtual bool OpenToast(const engine::Template* prefab, const Toast& toast) = 0;
    virtual bool OpenDocument(const engine::Template* prefab, const player::progress::DocumentObject* document,
                              bool displayBackdrop) = 0;
};

// The popups an enemy opens. Without one connected nothing opens.
class EnemyPopups {
public:
    virtual ~EnemyPopups() = default;
    // The story cutscene of a boss met outside the train.
    virtual void OpenCutscenePopup(const engine::Template* popupPrefab, const std::string& cutscene) = 0;
    // The boss card of a boss met in the train.
    virtual void OpenBossPopup(const engine::Template* popupPrefab, combat::life::EnemyBase* boss,
                               const std::string& name, const std::string& description,
                               const engine::render::Sprite* portrait) = 0;
    virtual void OpenDialoguePopup(const engine::Template* popupPrefab, const std::string& dialogue,
                                   const std::string& name, const engine::render::Sprite* portrait,
                                   const engine::render::Sprite* pattern, bool big) = 0;
};

// The popups that the story page opens (cutscene and document popups).
class StoryPopups {
public:
    virtual ~StoryPopups() = default;
    // True when the popup opened.
    virtual bool OpenCutscene(const engine::Template* popupTemplate, const std::string& cutscene) = 0;
    virtual bool OpenDocument(const engine::Template* popupTemplate, const player::progress::DocumentObject* document) = 0;
};

}  // namespace core::seams

SPROUT_SEAM(StoryPopups, "ui/popups", "the popups module")
SPROUT_SEAM(PlayerPopups, "ui/popups", "the popups module")
SPROUT_SEAM(EnemyPopups, "ui/popups", "the popups module")
