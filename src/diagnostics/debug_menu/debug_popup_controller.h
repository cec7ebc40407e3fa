#pragma once
// DebugPopupController: the debug popup of debug mode, hosted by a small
// animated character. Four tabs list rows: the items that can still be found
// (plus a heart), every map, every document and the development actions;
// choosing a row runs its cheat. The popup pops in scaled and tilted, the
// host sways and pulls a new face at random intervals; all of it on unscaled
// time, since a popup stops game time. Outside debug mode it closes at once.
//
// Opened by CheatsController (F2), which hands itself over through Initialise.
#include <string>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "core/popups/popup_base.h"
#include "engine/base/math.h"
#include "engine/input/input_system.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine {
class GameObject;
class Template;
namespace render {
struct Sprite;
}  // namespace render
namespace ui {
class Button;
class CanvasGroup;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace core::hub {
class MapObject;
}  // namespace core::hub

namespace player::progress {
class DocumentObject;
class ItemObject;
}  // namespace player::progress

namespace diagnostics::debug_menu {

class CheatsController;
class DebugOptionController;

class DebugPopupController : public core::popups::PopupBase {
    SPROUT_COMPONENT(DebugPopupController)
public:
    enum class Tab : int { Items = 0, Maps = 1, Documents = 2, Develop = 3 };

    // The development actions, by row index.
    enum DevelopAction : int {
        kToggleFps = 0,
        kToggleDeviceCamera = 1,
        kShortReviewReminder = 2,
        kResetReviewAndQuit = 3,
        kReportAchievements = 4,
        kWatchedCredits = 5,
        kCompleteAndSave = 6,
    };

    // --- settings ---
    std::string itemsLine, mapsLine, documentsLine, developLine;  // what the host says on each tab
    std::vector<const engine::render::Sprite*> faces;
    float longestTimeBetweenAnimations = 2;
    float shortestTimeBetweenAnimations = 0.5f;
    float rotAmp = 15;  // degrees
    float rotFreq = 8;
    float squashAmount = 0.5f;
    float squashTime = 0.3f;
    float fadeOpenTime = 0.3f;
    engine::tween::Ease fadeOpenEase = engine::tween::Ease::OutQuad;
    engine::tween::Ease windowAppearEase = engine::tween::Ease::OutBack;
    engine::Vec3 windowAppearStartScale{0, 0, 0};
    float windowAppearStartRotationValue = 10;  // degrees, with a random sign
    audio::fmod::FMODAudio hostAudio;
    engine::Ref<engine::GameObject> hostRectTransform;  // swayed and squashed
    engine::Ref<engine::ui::Image> hostFaceImage;
    engine::Ref<engine::ui::Text> hostText;
    engine::Ref<engine::GameObject> content;  // the rows' parent
    engine::Ref<engine::GameObject> windowRectTransform;
    engine::Ref<engine::ui::Button> itemsButton, mapsButton, documentsButton, developButton;
    const player::progress::ItemObject* heartItemObject = nullptr;
    const engine::Template* debugOptionPrefab = nullptr;
    const engine::Template* documentPopupPrefab = nullptr;
    std::vector<std::string> developOptions;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    // --- state ---
    std::vector<const player::progress::ItemObject*> itemObjects;
    std::vector<const core::hub::MapObject*> mapObjects;
    std::vector<const player::progress::DocumentObject*> documents;
    engine::input::CursorLockMode normalLockMode = engine::input::CursorLockMode::None;
    Tab currentTab = Tab::Items;
    float hostTimer = 0;
    int currentFace = -1;
    std::vector<engine::Ref<DebugOptionController>> debugOptionControllers;
    engine::Ref<CheatsController> cheatsController;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Initialise(CheatsController* cheats);
    void ShowItems();
    void ShowMaps();
    void ShowDocument();
    void ShowDevelop();
    void Cheat(int index);
    void Close();
    void CreateDebugOption(int index, const std::string& label);
    void DestroyAllOptions();
    void GenerateMapObjectList();

    // The rows shown now, in order.
    std::vector<std::string> GetOptionLabels() const;
    DebugOptionController* GetOption(size_t row) const;

    // The face to show next out of `count`, never `current` when there are
    // at least two; -1 with none. `draw` is a uniform draw in [0, 1).
    static int NextFace(int count, int current, float draw);

    static void Describe(engine::TypeBuilder<DebugPopupController>& t);

private:
    void Show(Tab tab);
    void AnimateHost();
    void RunDevelopAction(int index);
    void SelectFirstRow();

    float squashTimer_ = 0;  // left of the host's squash
};

}  // namespace diagnostics::debug_menu

