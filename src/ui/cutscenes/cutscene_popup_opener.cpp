/*
 * Opens the cutscene, boss card and get-item popups, for callers that hold a cutscene's name as
 * well as those that hold the objects. The Open methods without Popup in their name pick a prefab
 * and pass on to the static ones, which create the popup through Create and then call its setup.
 * Create allows one popup at a time, so a call made while another is current returns false and
 * sets up nothing. Awake and OnDestroy connect this component to the seam, where Create finds its
 * default prefabs.
 */
#include "ui/cutscenes/cutscene_popup_opener.h"

#include <unordered_set>

#include "core/base/seam.h"
#include "core/hub/game_manager.h"
#include "engine/base/log.h"
#include "engine/scene/template.h"
#include "ui/cutscenes/boss_popup_controller.h"
#include "player/progress/cutscene.h"
#include "ui/cutscenes/cutscene_popup_controller.h"
#include "ui/cutscenes/get_item_popup_controller.h"

namespace ui::cutscenes {

SPROUT_REGISTER_COMPONENT(CutscenePopupOpener, engine::Component)

namespace {
// Null when nothing is connected, or when what is connected is of another type.
CutscenePopupOpener* Connected() {
    return dynamic_cast<CutscenePopupOpener*>(core::base::Seam<core::seams::CutscenePopups>::Get());
}

// Makes a popup from the prefab and returns its controller, or null on failure. The fallback is a
// pointer to a member, so each caller names which of the opener's prefabs stands in for a null
// one.
template <class T>
T* Create(const engine::Template* prefab, const engine::Template* CutscenePopupOpener::*fallback, const char* what) {
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    // A current popup is never replaced; the caller gets null and must try again later if it still
    // wants its popup.
    if (!game || game->GetCurrentPopup()) return nullptr;
    if (!prefab)
        if (CutscenePopupOpener* opener = Connected()) prefab = opener->*fallback;
    if (!prefab || !game->CreatePopup(prefab, {}, {}, false)) return nullptr;
    T* popup = dynamic_cast<T*>(game->GetCurrentPopup());
    // A template with the wrong controller would leave a popup that nobody sets up, and as the
    // current one it would block later calls. It is dropped, and the null cast result is returned.
    if (!popup) {
        engine::log::Error("cutscenes: template \"" + prefab->name() + "\" holds no " + what + " popup controller");
        game->LosePopup();
    }
    return popup;
}

// Bad story data is told once per name, not at every boss met.
void WarnOnce(const std::string& name, const std::string& what) {
    static std::unordered_set<std::string> warned;
    if (warned.insert(name).second) engine::log::Warning("cutscenes: " + what);
}
}  // namespace

void CutscenePopupOpener::Awake() { core::base::Seam<core::seams::CutscenePopups>::Connect(this); }
void CutscenePopupOpener::OnDestroy() { core::base::Seam<core::seams::CutscenePopups>::Disconnect(this); }

bool CutscenePopupOpener::OpenCutscene(const engine::Template* prefab, const std::string& cutscene) {
    // The null boss means that no boss card follows the cutscene.
    return OpenNamed(prefab, cutscene, nullptr);
}

bool CutscenePopupOpener::OpenBossCutscene(const engine::Template* prefab, const std::string& cutscene,
                                           combat::life::EnemyBase* boss) {
    return OpenNamed(prefab, cutscene, boss);
}

bool CutscenePopupOpener::OpenNamed(const engine::Template* prefab, const std::string& cutscene,
                                    combat::life::EnemyBase* boss) {
    const Cutscene* found = Cutscene::Find(cutscene);
    // An empty name is not reported. In both cases the null cutscene is passed on: its popup ends
    // within Setup, so a boss with an unknown cutscene goes straight to the boss card.
    if (!found && !cutscene.empty()) WarnOnce(cutscene, "no cutscene \"" + cutscene + "\" (data/assets/Database/Cutscenes); it is skipped");
    return OpenCutscenePopup(prefab ? prefab : cutscenePopupPrefab, found, boss);
}

bool CutscenePopupOpener::OpenBoss(const engine::Template* prefab, combat::life::EnemyBase* boss,
                                   const std::string& name, const std::string& description,
                                   const engine::render::Sprite* portrait) {
    // Shows the card directly, with no cutscene before it.
    return OpenBossPopup(prefab ? prefab : bossPopupPrefab, boss, name, description, portrait);
}

bool CutscenePopupOpener::OpenGetItem(const engine::Template* prefab, const player::progress::ItemObject* item) {
    return OpenGetItemPopup(prefab ? prefab : getItemPopupPrefab, item);
}

bool CutscenePopupOpener::OpenGetTrinket(const engine::Template* prefab,
                                         const player::progress::TrinketObject* trinket) {
    return OpenGetTrinketPopup(prefab ? prefab : getItemPopupPrefab, trinket);
}

bool CutscenePopupOpener::OpenCutscenePopup(const engine::Template* prefab, const Cutscene* cutscene,
                                            combat::life::EnemyBase* boss) {
    if (cutscene && cutscene->Frames.empty())
        WarnOnce(cutscene->Index, "cutscene \"" + cutscene->Index + "\" has no frames; it ends at once");
    auto* popup = Create<CutscenePopupController>(prefab, &CutscenePopupOpener::cutscenePopupPrefab, "cutscene");
    if (popup) popup->Setup(cutscene, boss);
    // True means that the popup was created, not that frames were shown: a null or frameless
    // cutscene has already ended by now.
    return popup != nullptr;
}

bool CutscenePopupOpener::OpenBossPopup(const engine::Template* prefab, combat::life::EnemyBase* boss,
                                        const std::string& name, const std::string& description,
                                        const engine::render::Sprite* portrait) {
    // The cutscene controller also comes here from its End, with its own prefab; if that is null,
    // Create uses the connected opener's.
    auto* popup = Create<BossPopupController>(prefab, &CutscenePopupOpener::bossPopupPrefab, "boss card");
    if (popup) popup->Setup(name, description, portrait, boss);
    return popup != nullptr;
}

bool CutscenePopupOpener::OpenGetItemPopup(const engine::Template* prefab, const player::progress::ItemObject* item) {
    // Checked before Create, so that a null item doesn't leave an empty popup open.
    if (!item) return false;
    auto* popup = Create<GetItemPopupController>(prefab, &CutscenePopupOpener::getItemPopupPrefab, "get-item");
    if (popup) popup->Setup(item);
    return popup != nullptr;
}

bool CutscenePopupOpener::OpenGetTrinketPopup(const engine::Template* prefab,
                                              const player::progress::TrinketObject* trinket) {
    if (!trinket) return false;
    // Trinkets share the item popup's prefab and controller; only the setup call differs.
    auto* popup = Create<GetItemPopupController>(prefab, &CutscenePopupOpener::getItemPopupPrefab, "get-item");
    if (popup) popup->SetupTrinket(trinket);
    return popup != nullptr;
}

}  // namespace ui::cutscenes
