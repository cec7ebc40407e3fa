/*
 * Gathers small components that react to the current map, the save data and the passing of time.
 * Some decide once in Start whether their object stays; others animate a transform or material in
 * Update, or remove finished particle effects in LateUpdate. The area name panel and the story
 * page are small state machines. Components that change scenes share one helper and repeat their
 * request until it is accepted.
 */
#include "core/maps/map_companions.h"

#include <algorithm>
#include <cmath>

#include "core/game_manager.h"
#include "core/manager_links.h"
#include "core/maps/loading_manager.h"
#include "core/save_store.h"
#include "engine/base/log.h"
#include "engine/object/game_object.h"
#include "engine/render/camera.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/time/random.h"
#include "engine/time/time.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "player/document_object.h"
#include "player/player_manager.h"

namespace core::maps {

SPROUT_REGISTER_COMPONENT(AreaNameController, engine::Component)
SPROUT_REGISTER_COMPONENT(PlotController, engine::Component)
SPROUT_REGISTER_COMPONENT(GameEnderController, engine::Component)
SPROUT_REGISTER_COMPONENT(HostileZoneObjectController, engine::Component)
SPROUT_REGISTER_COMPONENT(DestroyObjectController, engine::Component)
SPROUT_REGISTER_COMPONENT(PostEventObjectController, engine::Component)
SPROUT_REGISTER_COMPONENT(SunsetController, engine::Component)
SPROUT_REGISTER_COMPONENT(BackgroundController, engine::Component)
SPROUT_REGISTER_COMPONENT(ScrollingSpriteController, engine::Component)
SPROUT_REGISTER_COMPONENT(SpaceController, engine::Component)
SPROUT_REGISTER_COMPONENT(SpinController, engine::Component)
SPROUT_REGISTER_COMPONENT(TreeCanvasController, engine::Component)
SPROUT_REGISTER_COMPONENT(WoodRainController, engine::Component)
SPROUT_REGISTER_COMPONENT(SparklesController, engine::Component)
SPROUT_REGISTER_COMPONENT(ParticleCleanupController, engine::Component)

using engine::tween::Tween;

namespace {

bool SaveFlag(const std::string& key) {
    // An empty key or a missing store reads as a flag that is not set.
    if (key.empty()) return false;
    SaveStore* store = SaveStore::Current();
    return store && store->GetData(key, false, false);
}

const MapObject* CurrentMap() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GetCurrentMapObject() : nullptr;
}

// True means the change was accepted. Callers keep asking while it is false, so a refused request
// is repeated rather than lost.
bool ChangeScene(const std::string& target, engine::Scene* unload) {
    if (LoadingManager* lm = LoadingManager::Instance())
        return lm->RequestScene(target, unload, LoadingScreenType::Fade, false);
    if (SceneLoader* loader = SceneLoader::Current()) {
        // The seam's LoadScene returns no answer, so a change already under way has to be ruled
        // out first.
        if (loader->IsLoading()) return false;
        loader->LoadScene(target, unload, LoadingScreenType::Fade, false);
        return true;
    }
    return false;
}

}  // namespace

// ------------------------------------------------------------------ area name

void AreaNameController::Describe(engine::TypeBuilder<AreaNameController>& t) {
    t.Field("timer", &AreaNameController::timer)
        .Field("nameText", &AreaNameController::nameText)
        .Field("canvasGroup", &AreaNameController::canvasGroup)
        .Field("closeTime", &AreaNameController::closeTime)
        .Field("closeEase", &AreaNameController::closeEase);
}

void AreaNameController::Start() {
    GameManager* gm = GameManager::Instance();
    shown_ = gm ? gm->GetNewMapName() : std::string();
    if (shown_.empty()) {
        // With no new name to show, the panel is hidden without a fade, so it does not flash up.
        ClosePanel(true);
        return;
    }
    if (auto* text = nameText.Get()) text->SetText(shown_);
    OpenPanel();
    left_ = timer;
    needsToClose = true;
}

void AreaNameController::OpenPanel() {
    open_ = true;
    if (auto* group = canvasGroup.Get()) {
        // A closing fade still running would pull the alpha down again.
        engine::tween::Kill(group);
        group->alpha = 1;
    }
}

void AreaNameController::ClosePanel(bool instant) {
    open_ = false;
    // Cleared on every close, so the timer cannot close the panel a second time.
    needsToClose = false;
    auto* group = canvasGroup.Get();
    if (!group) return;
    engine::tween::Kill(group);
    // A close time of zero or less skips the tween and hides the panel directly.
    if (instant || closeTime <= 0)
        group->alpha = 0;
    else
        Tween::To(group, &engine::ui::CanvasGroup::alpha, 0.0f, closeTime)
            .SetEase(closeEase)
            .SetUpdate(engine::tween::Unscaled);
}

void AreaNameController::Update() {
    GameManager* gm = GameManager::Instance();
    if (gm && gm->GetPaused()) {
        // Closed at once, also when its closing fade (unscaled) is still running.
        const engine::ui::CanvasGroup* group = canvasGroup.Get();
        // The alpha test catches a panel already marked closed but still fading. Closing here is
        // final: the name does not come back after the pause.
        if (open_ || (group && group->alpha > 0)) ClosePanel(true);
        return;
    }
    if (!needsToClose) return;
    // Scaled time: a timer of 3 means three seconds of game time.
    left_ -= engine::Time::deltaTime();
    if (left_ <= 0) ClosePanel(false);
}

// ------------------------------------------------------------------ story page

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

void PlotController::Start() {
    auto* pm = player::PlayerManager::Instance();
    if (pm && pm->WasFinalBeat())
        if (auto* image = backgroundImage.Get()) image->SetSprite(finalBackgroundSprite);
}

void PlotController::Update() {
    GameManager* gm = GameManager::Instance();
    const bool loading = SceneLoader::IsLoadingNow();
    // Counted before the popup check, so reading a popup costs speedrun time while scene loading
    // does not.
    if (gm && !loading) gm->CountSpeedrunTime();
    // An open popup holds the steps here, so the document waits for the cutscene and the scene
    // change waits for the document.
    if (gm && gm->GetCurrentPopup()) return;
    auto* pm = player::PlayerManager::Instance();
    const bool beaten = pm && pm->WasGameBeat();
    const bool final = pm && pm->WasFinalBeat();
    StoryPopups* popups = StoryPopups::Current();
    switch (step_) {
        case Step::Cutscene:
            if (final) {
                if (popups) popups->OpenCutscene(cutscenePopupPrefab, endingCutscene);
                endingRumbleAudio.PlayInstance();
            }
            // The step moves on even when no cutscene was due or no popup service exists.
            step_ = Step::Document;
            break;
        case Step::Document: {
            // The condition groups as (beaten or final), so either one selects the ending
            // document.
            const player::DocumentObject* document = beaten || final ? endingDocument : beginningDocument;
            if (popups) popups->OpenDocument(documentPopupPrefab, document);
            step_ = Step::AfterDocument;
            break;
        }
        case Step::AfterDocument:
            // A change is already under way, so the page only silences the rumble and sends no
            // request of its own.
            if (loading) {
                endingRumbleAudio.StopInstance();
            } else if (!beaten) {
                // Finished is reached only once the request is accepted; otherwise the next frame
                // asks again.
                if (ChangeScene("Main", gameObject()->scene())) step_ = Step::Finished;
            } else if (!popups) {
                // The ending document's popup moves on to the credits; without
                // popups the page does it itself.
                if (ChangeScene("Credits", gameObject()->scene())) step_ = Step::Finished;
            }
            break;
        case Step::Finished:
            // The rumble plays on after the request and stops when loading is seen to run.
            if (loading) endingRumbleAudio.StopInstance();
            break;
    }
}

// Covers a page that is removed before any step has stopped the sound.
void PlotController::OnDestroy() { endingRumbleAudio.StopInstance(); }

// ------------------------------------------------------------------ end-of-game timer

void GameEnderController::Update() {
    // The countdown stands still while a scene loads, and ends for good once the request is
    // accepted.
    if (sent_ || SceneLoader::IsLoadingNow()) return;
    time -= engine::Time::deltaTime();
    // After a refusal the time stays at or below zero, so the next free frame tries again.
    if (time <= 0) sent_ = ChangeScene("Plot", gameObject()->scene());
}

// ------------------------------------------------------------------ content switches

void HostileZoneObjectController::Start() {
    const MapObject* map = CurrentMap();
    // Without a map the zone counts as hostile, so objects meant for hostile zones stay.
    const bool hostile = map ? map->GetHostile() : true;
    if (hostile != appearsInHostileZone) engine::GameObject::Destroy(gameObject());
}

void DestroyObjectController::Start() {
    // The object is removed once its flag is set; an empty identifier never matches, so that
    // object stays.
    if (SaveFlag(identifier)) engine::GameObject::Destroy(gameObject());
}

// The reverse switch: the object shows only when its flag is set, so an empty identifier hides it.
void PostEventObjectController::Start() { gameObject()->SetActive(SaveFlag(identifier)); }

void SunsetController::Start() {
    const MapObject* map = CurrentMap();
    // Without a map there is no sunset, and the object is switched off.
    gameObject()->SetActive(map && map->Sunset);
}

// ------------------------------------------------------------------ dressing

void BackgroundController::Start() { camera_ = gameObject()->GetComponentInParent<engine::render::Camera>(); }

void BackgroundController::Update() {
    engine::render::Camera* camera = camera_.Get();
    // Sizes of zero or less are turned away because the scale below divides by both.
    if (!camera || width <= 0 || height <= 0) return;
    const float halfHeight = camera->ViewHalfHeight();
    // The larger ratio fills the view in both directions. A half height of 5 and an aspect of 1.6
    // give a view of 16 by 10; a background of 8 by 10 needs 2 across and 1 down, so it is scaled
    // by 2 and overhangs vertically.
    const float scale = std::max(2 * halfHeight * camera->aspect() / width, 2 * halfHeight / height);
    engine::Vec3 s = transform().LocalScale();
    // The transform is written only when the view has changed, and the depth scale is kept.
    if (s.x != scale || s.y != scale) transform().SetLocalScale({scale, scale, s.z});
}

void ScrollingSpriteController::Start() {
    // A random starting offset keeps several such sprites from scrolling in step.
    scroll_ = engine::Random::Engine().Value();
    sprite_ = GetComponent<engine::render::SpriteRenderer>();
}

void ScrollingSpriteController::Update() {
    // Wrapping keeps the offset small however long the scene runs: 0.9 plus 0.25 becomes 0.15. A
    // negative speed works too, as fmod keeps the sign.
    scroll_ = std::fmod(scroll_ + speed * engine::Time::deltaTime(), 1.0f);
    if (auto* sr = sprite_.Get()) sr->materialOffset = {scroll_, scroll_};
}

void SpaceController::Update() {
    // Derived from the total time, so frame errors do not add up: 100 s at speed 9 is 900 degrees,
    // which wraps to 180.
    const float angle = static_cast<float>(std::fmod(engine::Time::time() * orbitSpeed, 360.0));
    if (auto* pivot = moonPivot.Get()) pivot->transform().SetLocalEulerAngles({0, 0, angle});
    // Turned back by the same angle, which keeps a moon parented to the pivot upright.
    if (auto* m = moon.Get()) m->transform().SetLocalEulerAngles({0, 0, -angle});
}

void SpinController::Update() {
    const float angle = static_cast<float>(std::fmod(engine::Time::time() * speed, 360.0));
    transform().SetLocalEulerAngles({0, 0, angle});
}

void TreeCanvasController::Describe(engine::TypeBuilder<TreeCanvasController>& t) {
    t.Field("maxOffset", &TreeCanvasController::maxOffset)
        .Field("movementTimeMin", &TreeCanvasController::movementTimeMin)
        .Field("movementTimeMax", &TreeCanvasController::movementTimeMax)
        .Field("movementEase", &TreeCanvasController::movementEase)
        .TransformNotHashed();  // a sway drawn from the effect generator
}

void TreeCanvasController::Start() {
    // Each target is measured from this fixed point, so the sway cannot drift away over time.
    origin_ = transform().LocalPosition();
    MoveNext();
}

void TreeCanvasController::MoveNext() {
    engine::Random& r = engine::Random::Engine();
    // With an origin x of 2 and a maxOffset of 0.5, the next x lies between 1.5 and 2.5.
    engine::Vec3 to{origin_.x + r.RangeFloat(-maxOffset, maxOffset), origin_.y + r.RangeFloat(-maxOffset, maxOffset),
                    origin_.z};
    // The lower limit matters because each move starts the next on completion; a zero time would
    // chain moves without a pause.
    const float d = std::max(0.05f, r.RangeFloat(movementTimeMin, movementTimeMax));
    tween_ = Tween::LocalMove(transform(), to, d).SetEase(movementEase).OnComplete([this] { MoveNext(); });
}

// The tween's callback holds this component, so the chain has to end with it.
void TreeCanvasController::OnDestroy() { tween_.Kill(); }

void WoodRainController::Start() {
    GameManager* gm = GameManager::Instance();
    // Without a manager or a channel name there is nothing to listen to.
    if (!gm || channel.empty()) return;
    gm->GetChannelEvent(channel).Add(
        [this] {
            // Looked up at each event, so an object without a particle system ignores the call.
            if (auto* ps = GetComponent<engine::render::ParticleSystem>()) ps->Play();
        },
        this);
}

engine::render::ParticleSystem* SparklesController::Particles() {
    // Fetched on first use because Setup may be called before any frame has run; a failed lookup
    // is tried again next time.
    if (!particles_.Get()) particles_ = GetComponent<engine::render::ParticleSystem>();
    return particles_.Get();
}

void SparklesController::Setup(engine::GameObject* root, bool loop) {
    root_ = root;
    // Remembers that a root was given, which lets LateUpdate tell a root that has gone from one
    // that was never set.
    following_ = root != nullptr;
    if (auto* ps = Particles()) ps->Play(loop, true);
}

void SparklesController::Stop() {
    // Following ends here, so the remaining particles play out where they are.
    following_ = false;
    if (auto* ps = Particles()) ps->Stop();
}

void SparklesController::LateUpdate() {
    if (following_) {
        // Following in LateUpdate picks up the root's movement from this frame's Update. When the
        // root is gone, emission stops and the check below removes the object later.
        if (engine::GameObject* root = root_.Get())
            transform().SetPosition(root->transform().Position());
        else
            Stop();
    }
    auto* ps = Particles();
    // Both tests are needed: a system may emit with no live particle yet, or have live particles
    // after it stops emitting. A missing system removes the object as well.
    if (!ps || (!ps->IsEmitting() && !ps->IsAlive())) engine::GameObject::Destroy(gameObject());
}

void ParticleCleanupController::Start() { particles_ = GetComponent<engine::render::ParticleSystem>(); }

void ParticleCleanupController::LateUpdate() {
    auto* ps = particles_.Get();
    // Removes a one-shot effect once its particles are gone, or at once if there is no particle
    // system.
    if (!ps || !ps->IsAlive()) engine::GameObject::Destroy(gameObject());
}

}  // namespace core::maps
