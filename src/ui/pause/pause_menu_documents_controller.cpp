/*
 * Fills the documents tab and scrolls it. Setup rebuilds the lines from the player's documents and
 * puts the list back at its top with no speed; Refresh then eases the speed towards what the stick
 * asks for and moves the list by it.
 */
#include "ui/pause/pause_menu_documents_controller.h"

#include <algorithm>

#include "engine/object/game_object.h"
#include "engine/scene/template.h"
#include "engine/time/time.h"
#include "engine/ui/rect_transform.h"
#include "player/progress/player_manager.h"
#include "ui/pause/document_controller.h"
#include "ui/pause/menu_input.h"

namespace ui::pause {

SPROUT_REGISTER_COMPONENT(PauseMenuDocumentsController, PauseMenuBase)

void PauseMenuDocumentsController::Describe(engine::TypeBuilder<PauseMenuDocumentsController>& t) {
    using C = PauseMenuDocumentsController;
    t.Field("inputScrollSpeed", &C::inputScrollSpeed)
        .Field("acceleration", &C::acceleration)
        .Field("scrollSound", &C::scrollSound)
        .Field("content", &C::content)
        .Field("documentPrefab", &C::documentPrefab)
        .Method("ChangeScrollSpeed", &C::ChangeScrollSpeed);
}

void PauseMenuDocumentsController::Setup() {
    for (auto& line : documentObjects)
        if (auto* l = line.Get()) engine::GameObject::Destroy(l->gameObject());
    documentObjects.clear();
    // Without player data, list or prefab the tab stays empty, as the old lines are already gone.
    auto* progress = player::progress::PlayerManager::Instance();
    auto* list = content.Get();
    if (progress && list && documentPrefab) {
        for (const auto& document : progress->GetDocuments()) {
            engine::GameObject* made = engine::Instantiate(documentPrefab, list->gameObject());
            auto* line = made ? made->GetComponent<DocumentController>() : nullptr;
            if (!line) continue;
            line->Setup(document);
            documentObjects.emplace_back(line);
        }
    }
    if (list) list->SetAnchoredPosition({0, 0});
    scrollSpeed = 0;
}

void PauseMenuDocumentsController::ChangeScrollSpeed(float target) {
    // Covers a share of the remaining gap. With acceleration 8 and a frame of 0.016 s the share is
    // 0.128, so from 0 towards -50 the speed becomes -6.4. The cap at 1 stops a long frame from
    // overshooting the target.
    const float step = std::min(1.0f, std::max(0.0f, acceleration * engine::Time::unscaledDeltaTime()));
    scrollSpeed += (target - scrollSpeed) * step;
}

void PauseMenuDocumentsController::Refresh() {
    const float axis = MenuMove().y;
    if (axis == 0) {
        ChangeScrollSpeed(0);
        scrollSound.StopInstance();
    } else {
        // The sign is turned: pushing up lowers the list's y, which brings earlier lines into
        // view.
        ChangeScrollSpeed(-(axis * inputScrollSpeed));
        if (!scrollSound.IsInstancePlaying()) scrollSound.PlayInstance();
    }
    if (auto* list = content.Get()) {
        engine::Vec2 at = list->AnchoredPosition();
        // Also runs without input, so the list glides on while the speed eases out.
        at.y += scrollSpeed * engine::Time::unscaledDeltaTime();
        list->SetAnchoredPosition(at);
    }
}

}  // namespace ui::pause
