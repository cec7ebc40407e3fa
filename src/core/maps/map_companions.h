#pragma once
// The map loader's companions: the area-name banner, the story page, the
// end-of-game timer, the content switches that read save flags or map
// settings, and the small dressing components that maps carry.
#include <string>

#include "audio/fmod_audio.h"
#include "core/link.h"
#include "engine/base/math.h"
#include "engine/object/field_traits.h"
#include "engine/tween/ease.h"
#include "engine/tween/tween.h"

namespace engine::render {
class Camera;
class ParticleSystem;
class SpriteRenderer;
struct Sprite;
}  // namespace engine::render
namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui
namespace player {
class DocumentObject;
}

namespace core::maps {

// The banner that names the area when the player enters a map of another name.
class AreaNameController : public engine::Component {
    SPROUT_COMPONENT(AreaNameController)
public:
    float timer = 2.5f;  // seconds shown (scaled time)
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;  // the panel
    float closeTime = 0.5f;                             // its closing fade (unscaled)
    engine::tween::Ease closeEase = engine::tween::Ease::Linear;
    bool needsToClose = false;

    void Start() override;
    void Update() override;
    bool IsOpen() const { return open_; }
    const std::string& ShownName() const { return shown_; }

    static void Describe(engine::TypeBuilder<AreaNameController>& t);

private:
    void OpenPanel();
    void ClosePanel(bool instant);
    float left_ = 0;
    bool open_ = false;
    std::string shown_;
};

// The popups that the story page opens (cutscene and document popups), for
// the popup parts that come later. Without one the page shows nothing and
// goes on as if each popup had been closed.
class StoryPopups {
public:
    virtual ~StoryPopups() = default;
    // True when the popup opened.
    virtual bool OpenCutscene(const engine::Template* popupTemplate, const std::string& cutscene) = 0;
    virtual bool OpenDocument(const engine::Template* popupTemplate, const player::DocumentObject* document) = 0;

    static void Connect(StoryPopups* popups) { Slot().Set(popups); }
    static StoryPopups* Current() { return Slot().Get(); }

private:
    static Link<StoryPopups>& Slot() {
        static Link<StoryPopups> slot;
        return slot;
    }
};

// The story page ("Plot"): the opening document before a new game, the
// ending (with its cutscene after the final ending) afterwards.
class PlotController : public engine::Component {
    SPROUT_COMPONENT(PlotController)
public:
    const player::DocumentObject* beginningDocument = nullptr;
    const player::DocumentObject* endingDocument = nullptr;
    std::string endingCutscene;
    std::string finalBackgroundSprite;  // sprite name for the background image
    const engine::Template* cutscenePopupPrefab = nullptr;
    const engine::Template* documentPopupPrefab = nullptr;
    audio::FMODAudio endingRumbleAudio;
    engine::Ref<engine::ui::Image> backgroundImage;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<PlotController>& t);

private:
    enum class Step { Cutscene, Document, AfterDocument, Finished };
    Step step_ = Step::Cutscene;
};

// Counts down after the last boss and then shows the story page's ending.
class GameEnderController : public engine::Component {
    SPROUT_COMPONENT(GameEnderController)
public:
    float time = 5;
    void Update() override;
    static void Describe(engine::TypeBuilder<GameEnderController>& t) { t.Field("time", &GameEnderController::time); }

private:
    bool sent_ = false;
};

// --- content switches (each decides before its first frame) ---

class HostileZoneObjectController : public engine::Component {
    SPROUT_COMPONENT(HostileZoneObjectController)
public:
    bool appearsInHostileZone = true;
    void Start() override;
    static void Describe(engine::TypeBuilder<HostileZoneObjectController>& t) {
        t.Field("appearsInHostileZone", &HostileZoneObjectController::appearsInHostileZone);
    }
};

class DestroyObjectController : public engine::Component {
    SPROUT_COMPONENT(DestroyObjectController)
public:
    std::string identifier;
    void Start() override;
    static void Describe(engine::TypeBuilder<DestroyObjectController>& t) {
        t.Field("identifier", &DestroyObjectController::identifier);
    }
};

class PostEventObjectController : public engine::Component {
    SPROUT_COMPONENT(PostEventObjectController)
public:
    std::string identifier;
    void Start() override;
    static void Describe(engine::TypeBuilder<PostEventObjectController>& t) {
        t.Field("identifier", &PostEventObjectController::identifier);
    }
};

class SunsetController : public engine::Component {
    SPROUT_COMPONENT(SunsetController)
public:
    void Start() override;
};

// --- dressing ---

// Scales its object so a width x height picture covers the parent camera's view.
class BackgroundController : public engine::Component {
    SPROUT_COMPONENT(BackgroundController)
public:
    float width = 1, height = 1;
    void Start() override;
    void Update() override;
    static void Describe(engine::TypeBuilder<BackgroundController>& t) {
        // Its scale fits the screen's shape: not in the state hash.
        t.Field("width", &BackgroundController::width).Field("height", &BackgroundController::height).TransformNotHashed();
    }

private:
    engine::Ref<engine::render::Camera> camera_;
};

class ScrollingSpriteController : public engine::Component {
    SPROUT_COMPONENT(ScrollingSpriteController)
public:
    float speed = 8;
    void Start() override;
    void Update() override;
    static void Describe(engine::TypeBuilder<ScrollingSpriteController>& t) {
        t.Field("speed", &ScrollingSpriteController::speed);
    }

private:
    float scroll_ = 0;
    engine::Ref<engine::render::SpriteRenderer> sprite_;
};

class SpaceController : public engine::Component {
    SPROUT_COMPONENT(SpaceController)
public:
    float orbitSpeed = 8;
    engine::Ref<engine::GameObject> moonPivot, moon;
    void Update() override;
    static void Describe(engine::TypeBuilder<SpaceController>& t) {
        t.Field("orbitSpeed", &SpaceController::orbitSpeed)
            .Field("moonPivot", &SpaceController::moonPivot)
            .Field("moon", &SpaceController::moon);
    }
};

class SpinController : public engine::Component {
    SPROUT_COMPONENT(SpinController)
public:
    float speed = 8;
    void Update() override;
    static void Describe(engine::TypeBuilder<SpinController>& t) { t.Field("speed", &SpinController::speed); }
};

// Drifts to random points within maxOffset of where it started.
class TreeCanvasController : public engine::Component {
    SPROUT_COMPONENT(TreeCanvasController)
public:
    float maxOffset = 0.1f;
    float movementTimeMin = 2, movementTimeMax = 4;
    engine::tween::Ease movementEase = engine::tween::Ease::InOutSine;
    void Start() override;
    void OnDestroy() override;
    static void Describe(engine::TypeBuilder<TreeCanvasController>& t);

private:
    void MoveNext();
    engine::Vec3 origin_{};
    engine::tween::Tween tween_;
};

// Plays its particle system each time the named channel is called.
class WoodRainController : public engine::Component {
    SPROUT_COMPONENT(WoodRainController)
public:
    std::string channel;
    void Start() override;
    static void Describe(engine::TypeBuilder<WoodRainController>& t) {
        t.Field("channel", &WoodRainController::channel);
    }
};

// Sparkles that follow an object and remove themselves once they died out.
class SparklesController : public engine::Component {
    SPROUT_COMPONENT(SparklesController)
public:
    void Setup(engine::GameObject* root, bool loop);
    void Stop();
    void LateUpdate() override;

private:
    engine::render::ParticleSystem* Particles();
    engine::Ref<engine::GameObject> root_;
    engine::Ref<engine::render::ParticleSystem> particles_;
    bool following_ = false;
};

// Removes its object once its particle system has died out.
class ParticleCleanupController : public engine::Component {
    SPROUT_COMPONENT(ParticleCleanupController)
public:
    void Start() override;
    void LateUpdate() override;

private:
    engine::Ref<engine::render::ParticleSystem> particles_;
};

}  // namespace core::maps
