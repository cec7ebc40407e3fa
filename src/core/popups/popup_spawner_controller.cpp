/*
 * Creates or revives a popup from a template, hands its object to the game manager as the one
 * stopping time, and later destroys or deactivates it. SpawnPopup and LosePopup are the two ends
 * of that path: currentPopup links them, and poolPopup carries pooled popups from one showing to
 * the next. A popup destroyed on its own comes back through ForgetPopup, which clears its traces
 * in both. CreatePool runs the pair at Start to fill the pool.
 */
#include "core/popups/popup_spawner_controller.h"

#include "core/hub/game_manager.h"
#include "core/popups/pool.h"
#include "core/popups/popup_base.h"
#include "diagnostics/logging/debug_plus.h"
#include "engine/object/game_object.h"
#include "engine/scene/template.h"
#include "engine/ui/event_system.h"

namespace core::popups {

SPROUT_REGISTER_COMPONENT(PopupSpawnerController, engine::Component)
SPROUT_REGISTER_COMPONENT(CreatePool, engine::Component)

using diagnostics::logging::DebugPlus;
using diagnostics::logging::LogTypeGame;

void PopupSpawnerController::Describe(engine::TypeBuilder<PopupSpawnerController>& t) {
    t.Field("eventSystem", &PopupSpawnerController::eventSystem).Method("LosePopup", &PopupSpawnerController::LosePopup);
}

void PopupSpawnerController::Awake() {
    // Before any Start: the warm-up and the scene's first popups find it connected.
    base::Seam<seams::PopupSpawner>::Connect(this);
}

void PopupSpawnerController::OnDestroy() {
    base::Seam<seams::PopupSpawner>::Disconnect(this);
    // The kept popups are children and go with this object; they must not
    // call back into a spawner being destroyed.
    for (auto& [tmpl, popup] : poolPopup)
        if (PopupBase* p = popup.Get()) p->popupSpawnerController = nullptr;
    // The current popup may not be a pooled one, so the loop above can miss it.
    if (PopupBase* p = currentPopup.Get()) p->popupSpawnerController = nullptr;
}

PopupBase* PopupSpawnerController::GetCurrentPopup() const {
    PopupBase* popup = currentPopup.Get();
    // A current popup whose object is inactive counts as none, so it does not block the next
    // spawn.
    return popup && popup->gameObject()->activeInHierarchy() ? popup : nullptr;
}

bool PopupSpawnerController::SpawnPopup(const engine::Template* popupTemplate, std::function<void()> callbackButton1,
                                        std::function<void()> callbackButton2) {
    hub::GameManager* game = hub::GameManager::Instance();
    if (GetCurrentPopup() || (game && game->GetPaused())) return false;
    if (!popupTemplate) {
        DebugPlus::Log("popup spawner: no popup template given", LogTypeGame::Gameplay, this);
        return false;
    }

    PopupBase* popup = nullptr;
    auto kept = poolPopup.find(popupTemplate);
    if (kept != poolPopup.end() && kept->second.Get()) {
        popup = kept->second.Get();
        // Activation and StartPool run with currentPopup already set, but before Connect and
        // SetButtonCallbacks below renew the spawner, event system and callbacks.
        currentPopup = popup;
        popup->gameObject()->SetActive(true);
        if (auto* pool = dynamic_cast<Pool*>(popup)) pool->StartPool();
    } else {
        if (kept != poolPopup.end()) poolPopup.erase(kept);  // its object was destroyed
        engine::GameObject* object = engine::Instantiate(popupTemplate, gameObject());
        popup = object ? object->GetComponent<PopupBase>() : nullptr;
        if (!popup) {
            DebugPlus::Log("popup spawner: template \"" + popupTemplate->name() + "\" has no popup component",
                           LogTypeGame::Gameplay, this);
            // A template without a popup component would otherwise leave a stray child under the
            // spawner.
            if (object) engine::GameObject::Destroy(object);
            return false;
        }
        currentPopup = popup;
        // Only popups implementing Pool are kept; others are created afresh for each showing.
        if (dynamic_cast<Pool*>(popup)) poolPopup[popupTemplate] = popup;
    }

    popup->Connect(this, eventSystem.Get());
    popup->SetButtonCallbacks(std::move(callbackButton1), std::move(callbackButton2));
    if (game) game->SetObjectStoppingTime(popup->gameObject());
    return true;
}

// Compares objects first, so a time stop that another object has taken over in the meantime is
// left alone.
void PopupSpawnerController::ReleaseTimeStop(const PopupBase* popup) {
    if (hub::GameManager* game = hub::GameManager::Instance())
        if (game->objectStoppingTime.Get() == popup->gameObject()) game->SetObjectStoppingTime(nullptr);
}

void PopupSpawnerController::LosePopup() {
    PopupBase* popup = currentPopup.Get();
    // Cleared first: the destroy below calls back through ForgetPopup.
    currentPopup = nullptr;
    if (!popup) return;
    ReleaseTimeStop(popup);
    if (auto* pool = dynamic_cast<Pool*>(popup)) {
        pool->ClosePool();
        popup->gameObject()->SetActive(false);
    } else {
        engine::GameObject::Destroy(popup->gameObject());
    }
}

// Drops the pool entry too, so the next spawn from that template creates a new popup. After
// LosePopup, currentPopup is already null and the second half is skipped.
void PopupSpawnerController::ForgetPopup(PopupBase* popup) {
    for (auto it = poolPopup.begin(); it != poolPopup.end();) {
        if (it->second.Get() == popup) it = poolPopup.erase(it);
        else ++it;
    }
    if (currentPopup.Get() != popup) return;
    currentPopup = nullptr;
    ReleaseTimeStop(popup);
}

void CreatePool::Start() {
    // Straight to the spawner: going through GameManager::CreatePopup would
    // also clear the prompts that the scene has shown by now.
    seams::PopupSpawner* spawner = base::Seam<seams::PopupSpawner>::Get();
    if (!spawner) return;
    // LosePopup runs only after a successful spawn; after a refusal it would put away a popup that
    // someone else is showing.
    for (const engine::Template* popup : listPool)
        if (spawner->SpawnPopup(popup, {}, {})) spawner->LosePopup();
}

}  // namespace core::popups
