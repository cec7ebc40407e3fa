#pragma once
// The story page ("Plot" scene): the opening document before a new game,
// the ending (with its cutscene after the final ending) afterwards; it
// counts the speedrun timer meanwhile and moves on to "Main" or "Credits".
#include <string>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine::ui {
class Image;
}  // namespace engine::ui
namespace player::progress {
class DocumentObject;
}

namespace core::maps {

class PlotController : public engine::Component {
    SPROUT_COMPONENT(PlotController)
public:
    const player::progress::DocumentObject* beginningDocument = nullptr;
    const player::progress::DocumentObject* endingDocument = nullptr;
    std::string endingCutscene;
    std::string finalBackgroundSprite;  // sprite name for the background image
    const engine::Template* cutscenePopupPrefab = nullptr;
    const engine::Template* documentPopupPrefab = nullptr;
    audio::fmod::FMODAudio endingRumbleAudio;
    engine::Ref<engine::ui::Image> backgroundImage;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    // What is wrong with the page's two documents (empty when nothing is):
    // the beginning one must not end the game, the ending one must not count
    // for the ending. Each problem is logged as a warning when the page starts.
    static std::vector<std::string> CheckDocuments(const player::progress::DocumentObject* beginning,
                                                   const player::progress::DocumentObject* ending);

    static void Describe(engine::TypeBuilder<PlotController>& t);

private:
    enum class Step { Cutscene, Document, AfterDocument, Finished };
    Step step_ = Step::Cutscene;
};

}  // namespace core::maps
