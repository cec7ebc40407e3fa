#pragma once
// PopupSpawnerController: the popup spawner of a scene. It shows at most one
// popup at a time (a child of its own object), makes it the game manager's
// time-stopping object, and keeps pooled popups (those implementing Pool)
// per template for the next time. It connects as the PopupSpawner seam when
// it wakes, so GameManager::CreatePopup / LosePopup / GetCurrentPopup reach it.
#include <functional>
#include <unordered_map>

#include "core/seams/core_popups.h"
#include "engine/object/component.h"
#include "engine/object/field_traits.h"
#include "engine/object/handle.h"

namespace engine {
class Template;
namespace ui {
class EventSystem;
}
}  // namespace engine

namespace core::popups {

class PopupBase;

class PopupSpawnerController : public engine::Component, public seams::PopupSpawner {
    SPROUT_COMPONENT(PopupSpawnerController)
public:
    engine::Ref<engine::ui::EventSystem> eventSystem;  // setting
    engine::Ref<PopupBase> currentPopup;
    // Template identity -> the kept popup made from it.
    std::unordered_map<const engine::Template*, engine::Ref<PopupBase>> poolPopup;

    bool SpawnPopup(const engine::Template* popupTemplate, std::function<void()> callbackButton1,
                    std::function<void()> callbackButton2) override;
    void LosePopup() override;
    PopupBase* GetCurrentPopup() const override;

    // A popup going away without LosePopup (PopupBase::OnDestroy): forget it,
    // and lift the time stop when it was the current one.
    void ForgetPopup(PopupBase* popup);

    void Awake() override;
    void OnDestroy() override;

    static void Describe(engine::TypeBuilder<PopupSpawnerController>& t);

private:
    // Lifts the game manager's time stop when `popup` holds it.
    static void ReleaseTimeStop(const PopupBase* popup);
};

// CreatePool: before the first frame, creates and at once loses each listed
// popup, so pooled popups exist before they are first needed.
class CreatePool : public engine::Component {
    SPROUT_COMPONENT(CreatePool)
public:
    std::vector<const engine::Template*> listPool;

    void Start() override;

    static void Describe(engine::TypeBuilder<CreatePool>& t) { t.Field("listPool", &CreatePool::listPool); }
};

}  // namespace core::popups
