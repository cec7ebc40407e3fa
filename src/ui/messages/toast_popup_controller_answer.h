#pragma once
// ToastPopupControllerAnswer: a toast with two answers and an optional back
// button. The first answer acknowledges the toast; the second and back close
// it unacknowledged, so it is raised again later. Only the device's back
// input answers by itself (and only with a back button); other buttons do not
// close it.
#include <functional>

#include "ui/messages/toast_popup_controller.h"

namespace ui::messages {

class ToastPopupControllerAnswer : public ToastPopupController {
    SPROUT_COMPONENT(ToastPopupControllerAnswer)
public:
    engine::Ref<engine::ui::Button> button1, button2;
    engine::Ref<engine::ui::Button> backButton;  // optional

    std::function<void()> clickButton1Evt, clickButton2Evt, BackEvt;

    void Awake() override;
    void Start() override;

    void Setup(const core::seams::Toast& shown, std::function<void()> first, std::function<void()> second,
               std::function<void()> back);
    void ClickButton1();
    void ClickButton2();
    void ClickBack();
    void DetectAnswer() override;

    static void Describe(engine::TypeBuilder<ToastPopupControllerAnswer>& t);
};

}  // namespace ui::messages
