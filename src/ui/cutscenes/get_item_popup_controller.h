#pragma once
// GetItemPopupController: the card that celebrates a new item or trinket. It
// pops in with rays spinning behind the picture and plays its jingle; the OK
// button comes with the end of the jingle or after 3 s of real time,
// whichever is first, and only then does any button close it. Unscaled time
// throughout.
#include "audio/fmod/fmod_audio.h"
#include "core/popups/popup_base.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

#include <string>
#include <vector>

namespace engine::ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace engine::ui
namespace player::progress {
class ItemObject;
class TrinketObject;
}  // namespace player::progress

namespace ui::cutscenes {

class GetItemPopupController : public core::popups::PopupBase {
    SPROUT_COMPONENT(GetItemPopupController)
public:
    static constexpr float kButtonWait = 3;  // seconds of real time before closing is allowed anyway

    // --- settings ---
    std::string woahItemTerm;
    std::string woahTrinketTerm;
    float fadeOpenTime = 0.3f;
    engine::tween::Ease fadeOpenEase = engine::tween::Ease::OutQuad;
    float fadeCloseTime = 0.2f;
    engine::tween::Ease fadeCloseEase = engine::tween::Ease::InQuad;
    engine::tween::Ease rootAppearEase = engine::tween::Ease::OutBack;
    engine::tween::Ease rootDisappearEase = engine::tween::Ease::InBack;
    engine::Vec3 rootAppearStartScale{0, 0, 0};
    float rootAppearStartRotationValue = 10;
    float spinSpeed = 8;
    float itemAmp = 15, itemFreq = 8;
    float gorbelAmp = 15, gorbelFreq = 8;
    float nameAmp = 15, nameFreq = 8;
    audio::fmod::FMODAudio openAudio;
    engine::Ref<engine::GameObject> rootRectTransform;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> descriptionText;
    engine::Ref<engine::ui::Image> itemImage;
    engine::Ref<engine::ui::Image> trinketImage;
    std::vector<engine::Ref<engine::GameObject>> effectRectTransforms;  // the rays
    engine::Ref<engine::GameObject> gorbelRectTransform;                // the hero's picture
    engine::Ref<engine::GameObject> okButtonObject;
    engine::Ref<engine::ui::Text> woahText;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    // --- state ---
    bool canBackOut = false;
    bool startedAudio = false;
    float gorbelRotOffset = 0;

    void Awake() override;
    void Update() override;
    void OnDestroy() override;

    void Setup(const player::progress::ItemObject* item);
    void SetupTrinket(const player::progress::TrinketObject* trinket);
    // Closes when closing is allowed.
    void Close();
    bool GetClosing() const { return closing_; }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<GetItemPopupController>& t);

private:
    void AllowClosing();
    void Show(const std::string& name, const std::string& description, const std::string& woahTerm);

    float buttonWait_ = kButtonWait;
    bool closing_ = false;
};

}  // namespace ui::cutscenes
