#pragma once
// TrinketDisplayController: the HUD panel describing what the player stands
// at: a trinket's or an item's name, description and icon, and its price in
// tickets at the shop. It follows the train manager's display, refilling
// only when that changes, animates on unscaled time, and stays shut while
// the game is paused.
#include "engine/object/handle.h"
#include "ui/pause/panel_base.h"

namespace engine::ui {
class Image;
class Text;
}  // namespace engine::ui

namespace player::progress {
class ItemObject;
class TrinketObject;
}  // namespace player::progress

namespace train::trinkets {

class TicketsController;

class TrinketDisplayController : public ui::pause::PanelBase {
    SPROUT_COMPONENT(TrinketDisplayController)
public:
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> descriptionText;
    engine::Ref<engine::ui::Image> trinketImage;
    engine::Ref<engine::ui::Image> itemImage;
    engine::Ref<engine::GameObject> costDisplay;  // shown when there is a price
    engine::Ref<engine::ui::Text> costText;
    engine::Ref<TicketsController> ticketsController;

    // --- state: what the panel shows ---
    const player::progress::TrinketObject* currentTrinketObject = nullptr;
    const player::progress::ItemObject* currentItemObject = nullptr;

    void Awake() override;
    void Update() override;
    bool IsShown() const { return shown_; }

    static void Describe(engine::TypeBuilder<TrinketDisplayController>& t);

private:
    void Fill(const player::progress::TrinketObject* trinket, const player::progress::ItemObject* item, int cost);
    void SetMightBuy(bool value);
    bool shown_ = false;
    bool atRest_ = false;  // closed at once, no animation running
};

}  // namespace train::trinkets
