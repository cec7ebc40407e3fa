/*
 * Asks the player which save to keep when the cloud and local ones do not match. Awake starts the
 * chain: CloudOpenEvt leads to a read, CloudReadEvt to the comparison, and a mismatch to a popup
 * whose two buttons run the static handlers.
 */
#include "platform/achievements/compare_cloud.h"

#include "core/hub/game_manager.h"
#include "core/maps/loading_manager.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/runtime/runtime.h"
#include "engine/scene/scene.h"
#include "persistence/save/read_write_save_manager.h"
#include "platform/achievements/achievements.h"

namespace platform::achievements {

SPROUT_REGISTER_COMPONENT(CompareCloud, engine::Component)

using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;
using persistence::save::ReadWriteSaveManager;

void CompareCloud::Awake() {
    ReadWriteSaveManager* store = ReadWriteSaveManager::Instance();
    if (!store) return;
    // Both listeners are added before CloudOpenSavedGame, so an answer raised during that call is
    // not missed.
    openToken_ = store->CloudOpenEvt.Add([this] { CloudOpen(); }, this);
    readToken_ = store->CloudReadEvt.Add([this] { CloudRead(); }, this);
    if (Achievements* a = Achievements::Instance()) a->OpenCloudOnEverySignIn();
    store->CloudOpenSavedGame();
}

void CompareCloud::OnDestroy() {
    ReadWriteSaveManager* store = ReadWriteSaveManager::Instance();
    if (!store) return;
    if (openToken_) store->CloudOpenEvt.Remove(openToken_);
    if (readToken_) store->CloudReadEvt.Remove(readToken_);
}

void CompareCloud::CloudOpen() {
    if (ReadWriteSaveManager* store = ReadWriteSaveManager::Instance()) store->CloudReadSavedGame();
}

void CompareCloud::CloudRead() {
    ReadWriteSaveManager* store = ReadWriteSaveManager::Instance();
    core::hub::GameManager* game = core::hub::GameManager::Instance();
    // A true comparison ends here without a question.
    if (!store || !game || store->IsCompareCloudAndLocal()) return;
    // The scene name is copied now and neither button captures `this`, so the popup can outlive
    // this component. Without a scene the name is "Menu".
    std::string scene = gameObject()->scene() ? gameObject()->scene()->name() : std::string("Menu");
    game->CreatePopup(
        choicePopup, [] { PopupClickButtonLocal(); },
        [scene = std::move(scene)] { PopupClickButtonCloud(scene); }, false);
}

void CompareCloud::PopupClickButtonLocal() {
    DebugPlus::Log("PopupClickButtonLocal", LogTypeGame::All);
    if (ReadWriteSaveManager* store = ReadWriteSaveManager::Instance()) store->Write(false);
}

void CompareCloud::PopupClickButtonCloud(const std::string& sceneName) {
    DebugPlus::Log("PopupClickButtonCloud", LogTypeGame::All);
    if (ReadWriteSaveManager* store = ReadWriteSaveManager::Instance()) store->ReplaceOnCloud();
    // The scene named when the question was asked is loaded after the store call, and also when
    // there is no store.
    if (core::maps::LoadingManager* loading = core::maps::LoadingManager::Instance())
        loading->LoadScene(sceneName, engine::Runtime::Get().FindScene(sceneName), core::base::LoadingScreenType::Fade,
                           false);
}

}  // namespace platform::achievements
