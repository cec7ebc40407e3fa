#pragma once
// Seams provided by core/popups (popups and prompts).
//   PopupSpawner   implemented by PopupSpawnerController; called by
//                  GameManager (CreatePopup, LosePopup, GetCurrentPopup).
//   PromptClearer  implemented by PromptManager; called by GameManager when a popup opens.
//   PromptDisplay  implemented by PromptManager; called by the player
//                  character and the interaction bubble.
// Prompt is the on-screen input hint those calls carry.
#include <array>
#include <functional>
#include <string>
#include <vector>

#include "core/base/seam.h"
#include "engine/object/field_traits.h"

namespace engine {
class Template;
}  // namespace engine

namespace core::popups {
class PopupBase;
}  // namespace core::popups

namespace core::seams {

// The buttons a prompt names (the same numbering as input::devices::DeviceInput).
enum class PromptInput : int { Interact = 0, Use = 1, Swap = 2, LeftSwap = 3, RightSwap = 4 };

}  // namespace core::seams

template <>
struct engine::EnumNames<core::seams::PromptInput> {
    static constexpr std::array names{"Interact", "Use", "Swap", "LeftSwap", "RightSwap"};
};

namespace core::seams {

// An on-screen input hint: its text is the term "prompt_" + Index.
struct Prompt {
    SPROUT_RECORD(Prompt)
public:
    std::string Index;
    PromptInput Input = PromptInput::Interact;
    bool operator==(const Prompt& o) const { return Index == o.Index && Input == o.Input; }
    static void Describe(engine::TypeBuilder<Prompt>& t) { t.Field("Index", &Prompt::Index).Field("Input", &Prompt::Input); }
};

// The popup spawner of the current scene (PopupSpawnerController): shows at
// most one modal popup at a time.
class PopupSpawner {
public:
    virtual ~PopupSpawner() = default;
    // Creates (or reuses) a popup from the template with its two button
    // callbacks; false when refused (a popup is already up).
    virtual bool SpawnPopup(const engine::Template* popupTemplate, std::function<void()> callbackButton1,
                            std::function<void()> callbackButton2) = 0;
    // Puts the current popup away.
    virtual void LosePopup() = 0;
    // The current popup when it exists and is active; null otherwise.
    virtual popups::PopupBase* GetCurrentPopup() const = 0;
};

// The on-screen input hints (PromptManager), cleared when a popup opens.
class PromptClearer {
public:
    virtual ~PromptClearer() = default;
    virtual void Clear() = 0;
};

// The prompt manager (PromptManager): shows the given prompts, in order.
class PromptDisplay {
public:
    virtual ~PromptDisplay() = default;
    virtual void ShowPrompts(const std::vector<const Prompt*>& prompts) = 0;
};

}  // namespace core::seams

SPROUT_SEAM(PopupSpawner, "core/popups", "PopupSpawnerController")
SPROUT_SEAM(PromptClearer, "core/popups", "PromptManager")
SPROUT_SEAM(PromptDisplay, "core/popups", "PromptManager")
