/*
 * Runs the story page as a small state machine that Update advances one step at a time. It opens
 * the ending cutscene if the final ending was beaten, then the beginning or ending document, and
 * then leaves for the next scene. While the game manager has a current popup, Update returns
 * early, so each step waits until the popup before it is gone. The rumble started with the
 * cutscene is stopped after the document step once a scene is loading, or when the page is
 * destroyed.
 */
#include "core/maps/plot_controller.h"

#include "core/base/seam.h"
#include "core/hub/game_manager.h"
#include "core/maps/change_scene.h"
#include "core/seams/core_maps.h"
#include "core/seams/ui_cutscenes.h"
#include "core/seams/ui_documents.h"
#include "engine/base/log.h"
#include "engine/ui/image.h"
#include "player/progress/document_object.h"
#include "player/progress/player_manager.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(PlotController, engine::Component)

void PlotController::Describe(engine::TypeBuilder<PlotController>& t) {
    t.Field("beginningDocument", &PlotController::beginningDocument)
        .Field("endingDocument", &PlotController::endingDocument)
        .Field("endingCutscene", &PlotController::endingCutscene)
        .Field("finalBackgroundSprite", &PlotController::finalBackgroundSprite)
        .Field("cutscenePopupPrefab", &PlotController::cutscenePopupPrefab)
        .Field("documentPopupPrefab", &PlotController::documentPopupPrefab)
        .Field("endingRumbleAudio", &PlotController::endingRumbleAudio)
        .Field("backgroundImage", &PlotController::backgroundImage);
}

std::vector<std::string> PlotController::CheckDocuments(const player::progress::DocumentObject* beginning,
                                                        const player::progress::DocumentObject* ending) {
    std::vector<std::string> problems;
    if (beginning && beginning->EndGame)
        problems.push_back("the beginning document '" + beginning->Index + "' ends the game");
    if (ending && ending->CountsForEnding)
        problems.push_back("the ending document '" + ending->Index +
                           "' counts for the ending, but it can only be torn after the game is beaten");
    // Two null documents are equal too, but the first test leaves them out, so a page without
    // documents reports no problem.
    if (beginning && beginning == ending) problems.push_back("the beginning and ending documents are the same");
    return problems;
}

void PlotController::Start() {
    for (const std::string& problem : CheckDocuments(beginningDocument, endingDocument))
        engine::log::Warning("PlotController: " + problem);
    auto* pm = player::progress::PlayerManager::Instance();
    if (pm && pm->WasFinalBeat())
        if (auto* image = backgroundImage.Get()) image->SetSprite(finalBackgroundSprite);
}

void PlotController::Update() {
    hub::GameManager* gm = hub::GameManager::Instance();
    const bool loading = core::seams::IsSceneLoading();
    // Counted before the popup check, so the timer also runs while a cutscene or document is open;
    // it stands still while a scene loads.
    if (gm && !loading) gm->CountSpeedrunTime();
    if (gm && gm->GetCurrentPopup()) return;
    auto* pm = player::progress::PlayerManager::Instance();
    const bool beaten = pm && pm->WasGameBeat();
    const bool final = pm && pm->WasFinalBeat();
    seams::CutscenePopups* cutscenes = base::Seam<seams::CutscenePopups>::Get();
    seams::DocumentPopups* documents = base::Seam<seams::DocumentPopups>::Get();
    switch (step_) {
        case Step::Cutscene:
            // Without the final ending nothing opens here, but the step still moves on, and the
            // document follows in the next update.
            if (final) {
                if (cutscenes) cutscenes->OpenCutscene(cutscenePopupPrefab, endingCutscene);
                endingRumbleAudio.PlayInstance();
            }
            step_ = Step::Document;
            break;
        case Step::Document: {
            // The condition groups as (beaten || final), so either win picks the ending document.
            const player::progress::DocumentObject* document = beaten || final ? endingDocument : beginningDocument;
            if (documents) documents->OpenDocument(documentPopupPrefab, document, false);  // the page has its own background
            step_ = Step::AfterDocument;
            break;
        }
        case Step::AfterDocument:
            if (loading) {
                endingRumbleAudio.StopInstance();
            } else if (!beaten) {
                // The step advances only when ChangeScene returns true; after a false the same
                // change is asked for again in the next update.
                if (ChangeScene("Main", gameObject()->scene())) step_ = Step::Finished;
            } else if (!documents) {
                // The ending document's popup moves on to the credits; without
                // a document popup the page does it itself.
                if (ChangeScene("Credits", gameObject()->scene())) step_ = Step::Finished;
            }
            break;
        // No further scene change is asked for from here; the step only keeps ending the rumble
        // during the load.
        case Step::Finished:
            if (loading) endingRumbleAudio.StopInstance();
            break;
    }
}

// Covers a page that is destroyed before a loading branch above has run, so the rumble does not
// outlive it.
void PlotController::OnDestroy() { endingRumbleAudio.StopInstance(); }

}  // namespace core::maps
