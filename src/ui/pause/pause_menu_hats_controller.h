#pragma once
// PauseMenuHatsController: the hats tab. The hats the player owns become a
// list of slots, hatsPerFrame a frame, then the list fades in with the worn
// hat's slot selected at the top. Up and down move the selection; the use
// action wears the selected hat or, when it is the worn one, takes it off.
// A character display shows the worn hat (and the leaves, unless the hat
// hides the hair) and sways.
#include <cstdint>
#include <string>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "engine/base/math.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"
#include "ui/pause/pause_menu_base.h"

namespace engine {
class GameObject;
class Template;
namespace ui {
class CanvasGroup;
class Image;
class RectTransform;
class Text;
}  // namespace ui
}  // namespace engine

namespace player::progress {
class ItemObject;
}

namespace ui::pause {

class ItemDisplayController;

class PauseMenuHatsController : public PauseMenuBase {
    SPROUT_COMPONENT(PauseMenuHatsController)
public:
    std::string noHatIndex;  // term shown when no hat is worn
    std::int32_t hatsPerFrame = 8;
    float fadeTime = 1;
    engine::tween::Ease fadeEase = engine::tween::Ease::OutQuad;
    float slideTime = 1;
    engine::tween::Ease slideEase = engine::tween::Ease::OutQuad;
    float slotSpacing = 140;  // vertical distance between slots
    float shakeTime = 0.3f;
    engine::Vec3 shakeStrength{0, 0, 0};
    std::int32_t shakeVibrato = 10;
    float shakeRandomness = 90;
    float displaySquash = 0.5f;
    float rotAmp = 5;
    float rotFreq = 2;
    audio::fmod::FMODAudio scrollAudio, swapAudio;
    engine::Ref<engine::ui::CanvasGroup> itemsCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> noItemsCanvasGroup;
    engine::Ref<engine::ui::RectTransform> itemDisplayRectTransform;
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Image> displayHatImage;
    engine::Ref<engine::GameObject> displayLeavesObject;
    std::vector<engine::Ref<engine::GameObject>> shakeRectTransforms;
    engine::Ref<engine::GameObject> displayObject;  // the character display (squashed, swayed)
    const engine::Template* itemDisplayPrefab = nullptr;

    std::vector<const player::progress::ItemObject*> itemObjects;
    std::vector<engine::Ref<ItemDisplayController>> itemDisplayControllers;
    int index = 0;
    bool ticked = false;
    bool setup = false;
    int currentSetupIndex = 0;
    int startingIndex = 0;

    void Update() override;
    void Setup() override;
    void Refresh() override;
    bool Swap(int slot, bool force);
    void ClickOnItem(int slot);
    void UpdateDisplay(bool effects);

    static void Describe(engine::TypeBuilder<PauseMenuHatsController>& t);

private:
    void BuildSlots();
    // Wears the slot's hat, or takes it off when it is the worn one.
    void ToggleWear(int slot);
    const player::progress::ItemObject* WornHat() const;
    bool warnedPerFrame_ = false;
    bool wornFound_ = false;
};

}  // namespace ui::pause
