#pragma once
// DailyLeaderboardPopupController: today's daily rankings in three panels
// (global, near you, friends), five rows each, swapped with the left and
// right swap inputs. While a panel loads a spinner turns and the swap inputs
// do nothing; a failed fetch shows the failed group, an empty board the
// no-entries group. When a contest runs today the contest objects show with
// the date. Everything moves on unscaled time: the popup stops game time.
#include <string>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "core/popups/popup_base.h"
#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/object/object.h"
#include "engine/scene/template.h"
#include "engine/tween/ease.h"
#include "platform/sdk/sdk_manager.h"

namespace engine::ui {
class Button;
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace engine::ui

namespace train::daily {

class LeaderboardEntryController;

// One panel of the popup: its header term and the board's view it shows.
struct LeaderboardPanel {
    SPROUT_RECORD(LeaderboardPanel)
public:
    std::string Name;
    platform::sdk::LeaderboardSortingType LeaderboardSortingType = platform::sdk::LeaderboardSortingType::Global;
    static void Describe(engine::TypeBuilder<LeaderboardPanel>& t);
};

class DailyLeaderboardPopupController : public core::popups::PopupBase {
    SPROUT_COMPONENT(DailyLeaderboardPopupController)
public:
    using LeaderboardPanel = train::daily::LeaderboardPanel;

    static constexpr int kEntriesPerPanel = 5;

    float buttonAppearTime = 0.25f;
    std::vector<LeaderboardPanel> panels;
    float fadeOpenTime = 0.3f;
    engine::tween::Ease fadeOpenEase = engine::tween::Ease::OutQuad;
    float fadeCloseTime = 0.2f;
    engine::tween::Ease fadeCloseEase = engine::tween::Ease::InQuad;
    engine::tween::Ease boardAppearEase = engine::tween::Ease::OutBack;
    engine::Vec3 boardAppearStartScale{0, 0, 0};
    float boardAppearStartRotationValue = 10;
    float buttonFadeTime = 0.2f;
    float loadingSpinnerSpeed = 8;  // degrees per second
    audio::fmod::FMODAudio scrollAudio;
    const engine::Template* entryPrefab = nullptr;

    engine::Ref<engine::GameObject> boardRectTransform;
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::CanvasGroup> buttonCanvasGroup;
    engine::Ref<engine::ui::Text> headerText;
    engine::Ref<engine::GameObject> listRectTransform;
    engine::Ref<engine::ui::Text> leftSwapText, rightSwapText;
    engine::Ref<engine::ui::Image> leftSwapBackImage, rightSwapBackImage;
    engine::Ref<engine::ui::Image> leftSwapButtonImage, rightSwapButtonImage;
    engine::Ref<engine::ui::CanvasGroup> listCanvasGroup, loadingCanvasGroup, failedCanvasGroup, noEntriesCanvasGroup;
    engine::Ref<engine::GameObject> loadingSpinnerRectTransform;
    engine::Ref<engine::ui::Text> contestDateText;
    std::vector<engine::Ref<engine::GameObject>> contestGameObjects;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    float buttonAppearTimer = 0;
    int currentIndex = 0;
    bool downloading = false;
    std::vector<engine::Ref<LeaderboardEntryController>> leaderboardEntryControllers;

    void Awake() override;
    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void SwapPanel(int index);
    void Populate();
    void Failure();
    void Ok();
    void Open();
    void Close();

    bool IsInteractable() const;
    bool IsClosing() const { return closing_; }

    static void Describe(engine::TypeBuilder<DailyLeaderboardPopupController>& t);

private:
    void SetGroups(float list, float loading, float failed, float noEntries);
    void ShowSwapHints();

    bool opened_ = false;  // the open fade has completed
    bool closing_ = false;
    engine::Ref<platform::sdk::SDKManager> sdk_;
    engine::ListenerToken downloadedToken_ = 0, failedToken_ = 0;
};

}  // namespace train::daily
