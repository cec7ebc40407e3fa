#pragma once
// DocumentPopupOpener: opens document popups for the modules built before
// this one (a chest's document, a dialogue's document reward, the story
// page). Placed in the Main scene; connects the DocumentPopups seam when it
// wakes. A caller that names no template gets documentPopupPrefab.
#include "core/seams/ui_documents.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"

namespace ui::documents {

class DocumentPopupOpener : public engine::Component, public core::seams::DocumentPopups {
    SPROUT_COMPONENT(DocumentPopupOpener)
public:
    const engine::Template* documentPopupPrefab = nullptr;  // the template used when the caller names none

    bool OpenDocument(const engine::Template* prefab, const player::progress::DocumentObject* document,
                      bool displayBackdrop) override;

    // Creates the document popup from `prefab` and sets it up; false when a
    // popup is already up, there is no document, or the template is not a
    // document popup.
    static bool Open(const engine::Template* prefab, const player::progress::DocumentObject* document,
                     bool displayBackdrop);

    void Awake() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<DocumentPopupOpener>& t) {
        t.Field("documentPopupPrefab", &DocumentPopupOpener::documentPopupPrefab);
    }
};

}  // namespace ui::documents
