#pragma once
// InteractionController: the interaction bubble of NPCs, signs, containers
// and other world objects. It opens when the player comes near, becomes the
// camera's secondary focus, and raises OnInteract on the interact action or
// a tap of its touch button. At most one is open at a time (Instance).
#include "audio/fmod/fmod_audio.h"
#include "core/seams/player_character.h"
#include "engine/object/component.h"
#include "engine/object/event_list.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"
#include "engine/tween/ease.h"

namespace engine::ui {
class Button;
}

namespace player::character {

class PlayerController;

class InteractionController : public engine::Component, public core::seams::InteractionPoint {
    SPROUT_COMPONENT(InteractionController)
public:
    // --- settings ---
    float bobAmp = 0.0625f, bobFreq = 4;
    float rotAmp = 8, rotFreq = 3;
    float popTime = 0.25f;
    engine::tween::Ease popEase = engine::tween::Ease::OutBack;
    float outTime = 0.125f;
    engine::tween::Ease outEase = engine::tween::Ease::InQuad;
    float distance = 1.5f;
    audio::fmod::FMODAudio hoverAudio, interactAudio;
    engine::Ref<engine::GameObject> indicator;
    engine::Ref<engine::GameObject> root;
    engine::Ref<engine::ui::Button> button;
    engine::EventList OnInteract, OnOpen, OnClose;

    // --- state ---
    bool interactable = false;
    bool ready = false;

    // The one interaction that is open now, or null.
    static InteractionController* Instance() { return instance_.Get(); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void Open();
    void Close(bool force);
    void Ready() { ready = true; }
    bool CanInteract() const;
    // Places the bubble at `offset` from its owner.
    void Setup(engine::Vec3 offset);
    void AddInteractListener(std::function<void()> fn, const engine::Object* owner) override {
        OnInteract.AddListener(std::move(fn), owner);
    }

    void HashState(engine::StateHasher& hasher) const override;
    static void Describe(engine::TypeBuilder<InteractionController>& t);

private:
    void Interact();
    void Tap();
    static inline engine::Ref<InteractionController> instance_;
    engine::Ref<PlayerController> player_;
    engine::ListenerToken tapToken_ = 0;
};

}  // namespace player::character
