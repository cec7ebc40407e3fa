#pragma once
// TrinketPedestalController: a pedestal showing one offer, bobbing, and
// wiggling while the player stands at its interaction point.
//   Train mode: the trinket room gives it a trinket from the run's pool
//   (Setup). Taking it calls the room's channel, and every pedestal of the
//   room sends its own trinket back to the pool; a pedestal destroyed with
//   its scene sends its trinket back too.
//   Shop mode: a pedestal that starts outside a run asks the train's manager
//   for the next shop record once the player has been on the train, and
//   sells it for tickets, then asks again.
// A pedestal with nothing left to offer hides its picture, lets its sparkles
// run out and removes its interaction point.
#include <string>

#include "engine/base/math.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/scene/template.h"

namespace engine::render {
class ParticleSystem;
struct Sprite;
class SpriteRenderer;
}  // namespace engine::render

namespace player::character {
class InteractionController;
}

namespace player::progress {
class TrinketObject;
}

namespace train::run {
struct TicketShopItem;
}

namespace train::trinkets {

class TrinketPedestalController : public engine::Component {
    SPROUT_COMPONENT(TrinketPedestalController)
public:
    // --- settings ---
    float amp = 0.25f;
    float freq = 8;
    float offset = 1;
    engine::Vec3 interactionOffset{0, 0, 0};
    std::string trinketChannel = "took_trinket";
    float openFreq = 8;
    float openRotAmp = 0.5f;
    float openScaleAmp = 0.5f;
    float openLerp = 8;
    const engine::Template* interactionPrefab = nullptr;
    engine::Ref<engine::render::SpriteRenderer> spriteRenderer;
    engine::Ref<engine::render::ParticleSystem> sparkleParticleSystem;

    // --- state ---
    const player::progress::TrinketObject* trinketObject = nullptr;  // train mode
    train::run::TicketShopItem* ticketShopItem = nullptr;            // shop mode (owned by the train's manager)
    engine::Ref<player::character::InteractionController> interactionController;
    bool open = false;
    float openAmount = 0;
    bool setup = false;

    void Start() override;
    void Update() override;
    void OnDestroy() override;

    void Setup(const player::progress::TrinketObject* trinket);
    void SetupShop(train::run::TicketShopItem* record);
    void TakeTrinket();
    void BuyItem();
    void ReturnTrinket();
    void Open() { open = true; }
    void Close();

    // It holds a trinket or a valid shop record.
    bool OffersSomething() const;

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<TrinketPedestalController>& t);

private:
    enum class Mode { None, Train, Shop };
    void ShowSprite(const engine::render::Sprite* sprite);
    // Creates the interaction point if missing, its interact event bound to `interact`.
    void EnsureInteraction(void (TrinketPedestalController::*interact)());
    void DestroyInteraction();
    void Empty();
    Mode mode_ = Mode::None;
    bool subscribed_ = false;
    bool emptied_ = false;
};

}  // namespace train::trinkets
