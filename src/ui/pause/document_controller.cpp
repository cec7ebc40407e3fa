/*
 * Fills one document line from its progress record, skipping a check mark or text that isn't
 * assigned.
 */
#include "ui/pause/document_controller.h"

#include "engine/base/utf8.h"
#include "engine/object/game_object.h"
#include "engine/ui/text.h"
#include "player/progress/document_object.h"

namespace ui::pause {

SPROUT_REGISTER_COMPONENT(DocumentController, engine::Component)

void DocumentController::Describe(engine::TypeBuilder<DocumentController>& t) {
    t.Field("hiddenString", &DocumentController::hiddenString)
        .Field("checkmarkImage", &DocumentController::checkmarkImage)
        .Field("nameText", &DocumentController::nameText);
}

void DocumentController::Setup(const player::progress::Document& document) {
    // A destroyed entry without its DocumentObject counts as not torn, since the name is read from
    // that object.
    const bool torn = document.Destroyed && document.DocumentObject;
    // Switched both ways, so a line set up again drops an old mark.
    if (auto* check = checkmarkImage.Get()) check->SetActive(torn);
    if (auto* text = nameText.Get())
        text->SetText(torn ? engine::utf8::ToLower(document.DocumentObject->GetName()) : hiddenString);
}

}  // namespace ui::pause
