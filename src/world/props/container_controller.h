#pragma once
// ContainerController: a chest (or other container) holding an item or a
// document. While it still has something to give it carries an interaction
// bubble; opening it hands the item to the player (or shows the document)
// and removes the bubble for good. Nothing of its own is saved: a unique
// item's "picked up" flag and a torn document say it has been emptied.
#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"
#include "player/progress/document_object.h"
#include "player/progress/item_object.h"

namespace player::character {
class InteractionController;
}

namespace world::props {

class ContainerController : public engine::Component {
    SPROUT_COMPONENT(ContainerController)
public:
    const player::progress::ItemObject* itemObject = nullptr;
    const player::progress::DocumentObject* documentObject = nullptr;
    engine::Vec3 interactionOffset{};
    audio::fmod::FMODAudio openAudio;
    const engine::Template* interactionPrefab = nullptr;
    const engine::Template* documentPopupPrefab = nullptr;
    engine::Ref<player::character::InteractionController> interactionController;

    void Start() override;
    void Open();
    // Its item can still spawn, or its document is not torn yet.
    bool HasSomethingToGive() const;
    bool GetOpened() const { return opened_; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<ContainerController>& t) {
        t.Field("itemObject", &ContainerController::itemObject)
            .Field("documentObject", &ContainerController::documentObject)
            .Field("interactionOffset", &ContainerController::interactionOffset)
            .Field("openAudio", &ContainerController::openAudio)
            .Field("interactionPrefab", &ContainerController::interactionPrefab)
            .Field("documentPopupPrefab", &ContainerController::documentPopupPrefab)
            .Method("Open", &ContainerController::Open);
    }

private:
    bool DocumentUnripped() const;
    bool opened_ = false;
};

}  // namespace world::props
