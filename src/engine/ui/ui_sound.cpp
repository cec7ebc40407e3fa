/*
 * Plays a one-shot sound through the current audio system when the element on its object is
 * selected, clicked or submitted, and stays silent if the path is empty or there is no audio
 * system.
 */
#include "engine/ui/ui_sound.h"

#include "engine/audio/audio_system.h"
#include "engine/object/game_object.h"
#include "engine/ui/selectable.h"

namespace engine::ui {

SPROUT_REGISTER_COMPONENT(UiSound, engine::Component)

void UiSound::Describe(TypeBuilder<UiSound>& t) {
    t.Field("selectSound", &UiSound::selectSound).Field("pressSound", &UiSound::pressSound).Method("Play", &UiSound::Play);
}

void UiSound::Play(std::string eventPath) {
    if (eventPath.empty()) return;
    if (auto* audio = audio::AudioSystem::Current()) audio->PlayOneShot(eventPath);
}

// An object without a Selectable counts as pressable. A disabled or non-interactable one mutes
// presses but not the select sound.
bool UiSound::Pressable() const {
    auto* s = gameObject()->GetComponent<Selectable>();
    return !s || (s->IsActiveAndEnabled() && s->IsInteractable());
}

void UiSound::OnSelect() { Play(selectSound); }

void UiSound::OnSubmit() {
    if (Pressable()) Play(pressSound);
}

void UiSound::OnPointerClick(const PointerEventData& e) {
    if (e.button == PointerButton::Left && Pressable()) Play(pressSound);
}

}  // namespace engine::ui
