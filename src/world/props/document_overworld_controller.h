#pragma once
// DocumentOverworldController: a document lying on the ground. Picking it up
// opens the document popup (which records it) and removes it from the map; a
// document torn elsewhere is gone on load unless it always spawns.
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/render/sprite_renderer.h"
#include "engine/scene/template.h"
#include "player/progress/document_object.h"

namespace player::character {
class InteractionController;
}

namespace world::props {

class DocumentOverworldController : public engine::Component {
    SPROUT_COMPONENT(DocumentOverworldController)
public:
    const player::progress::DocumentObject* documentObject = nullptr;
    engine::Vec3 interactionOffset{};
    bool alwaysSpawn = false;
    const engine::Template* interactionPrefab = nullptr;
    const engine::Template* documentPopupPrefab = nullptr;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;
    engine::Ref<player::character::InteractionController> interactionController;

    void Start() override;
    // Shows the document; removes the object when there is none, or when it
    // is torn and does not always spawn. False when removed.
    bool Setup(const player::progress::DocumentObject* document);
    const player::progress::DocumentObject* GetDocumentObject() const { return documentObject; }
    void Pickup();

    static void Describe(engine::TypeBuilder<DocumentOverworldController>& t) {
        t.Field("documentObject", &DocumentOverworldController::documentObject)
            .Field("interactionOffset", &DocumentOverworldController::interactionOffset)
            .Field("alwaysSpawn", &DocumentOverworldController::alwaysSpawn)
            .Field("interactionPrefab", &DocumentOverworldController::interactionPrefab)
            .Field("documentPopupPrefab", &DocumentOverworldController::documentPopupPrefab)
            .Field("spriteRenderer", &DocumentOverworldController::spriteRenderer)
            .Method("Pickup", &DocumentOverworldController::Pickup);
    }

private:
    bool removed_ = false;
};

}  // namespace world::props
