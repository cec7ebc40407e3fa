#pragma once
// The on-screen input hints.
//   PromptManager            (single instance) forwards Display/Clear to the
//                            scene's handler; shows or hides the handler's
//                            object as a gamepad comes and goes.
//   PromptHandlerController  (one per scene) the row container: one row per prompt.
//   PromptController         one row: the prompt's text, and the gamepad
//                            button's icon or the bound key's name.
#include <vector>

#include "core/base/singleton.h"
#include "core/seams/core_popups.h"
#include "engine/object/component.h"
#include "engine/object/event.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine {
class Template;
namespace ui {
class CanvasGroup;
class Image;
class Text;
}  // namespace ui
}  // namespace engine

namespace core::popups {

class PromptController;

class PromptHandlerController : public engine::Component {
    SPROUT_COMPONENT(PromptHandlerController)
public:
    engine::Ref<engine::GameObject> content;  // the row container
    const engine::Template* promptPrefab = nullptr;
    std::vector<engine::Ref<PromptController>> promptControllers;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;

    void Display(const std::vector<const seams::Prompt*>& prompts);
    void Clear();

    void Awake() override;
    void Start() override;
    void Update() override;

    static void Describe(engine::TypeBuilder<PromptHandlerController>& t);
};

class PromptManager : public base::Singleton<PromptManager>, public seams::PromptClearer, public seams::PromptDisplay {
    SPROUT_COMPONENT(PromptManager)
public:
    engine::Ref<PromptHandlerController> promptHandlerController;

    void ConnectHandler(PromptHandlerController* handler);
    void Display(const std::vector<const seams::Prompt*>& prompts);
    void Clear() override;
    void ShowPrompts(const std::vector<const seams::Prompt*>& prompts) override { Display(prompts); }

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    static void Describe(engine::TypeBuilder<PromptManager>& t);

private:
    void OnJoystick(bool present);
    engine::ListenerToken joystickToken_ = 0;
};

class PromptController : public engine::Component {
    SPROUT_COMPONENT(PromptController)
public:
    engine::Ref<engine::ui::Text> nameText;
    engine::Ref<engine::ui::Text> buttonText;
    engine::Ref<engine::ui::Image> buttonImage;
    engine::Ref<engine::ui::Image> buttonBackImage;
    seams::Prompt prompt;

    void Setup(const seams::Prompt& p);
    void Refresh();
    bool HasPrompt() const { return hasPrompt_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<PromptController>& t);

private:
    bool hasPrompt_ = false;
    engine::ListenerToken deviceToken_ = 0;
    engine::ListenerToken joystickToken_ = 0;
};

// The prompt's text: the translation of "prompt_" + Index.
std::string GetPrompt(const seams::Prompt& prompt);

}  // namespace core::popups
