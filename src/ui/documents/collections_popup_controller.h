#pragma once
// CollectionsPopupController: the quick inventory. A row of the items the
// player carries of one kind (viewType's: active items or key items), the
// equipped active item first, with the selected one's name and description.
// Left and right (stick, arrow keys or the swap shoulders) move the
// selection, wrapping around; an active item can be equipped (its button, a
// click on the selected slot, or the swap action, which also closes); the
// interact action opens the popup of the other kind. Kept by the spawner and
// shown again (Pool). Everything runs on unscaled time.
#include <cstdint>
#include <vector>

#include "audio/fmod/fmod_audio.h"
#include "core/popups/pool.h"
#include "core/popups/popup_base.h"
#include "core/seams/core_popups.h"
#include "engine/base/math.h"
#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine {
class GameObject;
class Template;
namespace ui {
class Button;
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
}

namespace ui::documents {

class CollectionsPopupController : public core::popups::PopupBase, public core::popups::Pool {
    SPROUT_COMPONENT(CollectionsPopupController)
public:
    // --- settings ---
    float fadeOpenTime = 0.25f;
    engine::tween::Ease fadeOpenEase = engine::tween::Ease::OutQuad;
    float fadeCloseTime = 0.2f;
    engine::tween::Ease fadeCloseEase = engine::tween::Ease::InQuad;
    engine::tween::Ease panelAppearEase = engine::tween::Ease::OutBack;
    engine::Vec3 panelAppearStartScale{0, 0, 0};
    float panelAppearStartRotationValue = 10;
    float slideTime = 1;
    engine::tween::Ease slideEase = engine::tween::Ease::OutQuad;
    float slotSpacing = 160;  // horizontal distance between slots
    float shakeTime = 0.2f;
    engine::Vec3 shakeStrength{0, 0, 0};
    std::int32_t shakeVibrato = 10;
    float shakeRandomness = 90;
    audio::fmod::FMODAudio openAudio, scrollAudio, swapAudio, closeAudio;
    engine::Ref<engine::GameObject> panelRectTransform;
    engine::Ref<engine::ui::CanvasGroup> itemsCanvasGroup;
    engine::Ref<engine::ui::CanvasGroup> noItemsCanvasGroup;
    engine::Ref<engine::ui::RectTransform> itemDisplayRectTransform;  // the row
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> descriptionText;
    engine::Ref<engine::GameObject> equippableObject;  // the equip button, shown for an active item
    engine::Ref<engine::ui::Button> buttonBackground;  // optional
    std::vector<engine::Ref<engine::GameObject>> shakeRectTransforms;
    engine::Ref<engine::ui::Image> leftSwapButtonImage;
    engine::Ref<engine::ui::Image> rightSwapButtonImage;
    engine::Ref<engine::ui::Button> buttonOpen;  // opens the popup of the other kind
    const engine::Template* openPopupPrefab = nullptr;
    const player::progress::ItemObject* viewType = nullptr;
    bool isScrollItem = true;
    bool isInvertControl = false;
    bool isSetSelectItem = true;
    const engine::Template* itemDisplayPrefab = nullptr;
    core::seams::Prompt promptClose, promptWear, promptSwap;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    // --- state ---
    std::vector<const player::progress::ItemObject*> itemObjects;  // every carried active and key item
    std::vector<engine::Ref<ui::pause::ItemDisplayController>> itemDisplayControllers;
    int index = 0;
    bool closing = false;
    bool ticked = false;
    int countActualItems = 0;

    void Awake() override;
    void Start() override;
    void Update() override;

    void StartPool() override;
    void ClosePool() override;
    bool Swap(int slot, bool force);
    // Equips the selection when it is an active item not yet equipped;
    // whether the selection is an active item.
    bool Equip(bool toggle);
    void ClickOnItem(int slot);
    void ClickOnButtonEquip();
    void ClickOnButtonBackgound();  // the spelling is the data's
    void ClickOpenNext();
    void Close(bool closeForce);
    bool isHaveAlternativeItems() const { return countActualItems < static_cast<int>(itemObjects.size()); }

    const player::progress::ItemObject* GetSelectedItem() const;

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<CollectionsPopupController>& t);

private:
    void Create();
    void FirstFrame();
    void Closed();
    void Unbind();
    bool IsEquipped(const player::progress::ItemObject* item) const;

    engine::ListenerToken equipToken_ = 0, backgroundToken_ = 0, openToken_ = 0;
    std::vector<const core::seams::Prompt*> shownPrompts_;
    std::uint64_t openedFrame_ = 0;
};

}  // namespace ui::documents
