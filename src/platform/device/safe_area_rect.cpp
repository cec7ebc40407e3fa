/*
 * Converts the safe area from pixels to anchor fractions and sets them on the object's
 * RectTransform. Start subscribes to the environment's changes and applies the current area, and
 * OnDestroy ends the subscription.
 */
#include "platform/device/safe_area_rect.h"

#include "engine/object/game_object.h"
#include "engine/services/services.h"
#include "engine/ui/rect_transform.h"
#include "platform/device/mobile_environment.h"

namespace platform::device {

SPROUT_REGISTER_COMPONENT(SafeAreaRect, engine::Component)

void SafeAreaAnchors(const engine::Rect& area, engine::Vec2 screen, engine::Vec2& anchorMin, engine::Vec2& anchorMax) {
    // An unusable screen or area gives full-screen anchors and avoids dividing by zero. Otherwise
    // an area of {90, 63, 2346, 1062} on 2436x1125 gives a minimum of about (0.037, 0.056) and a
    // maximum of (1, 1).
    if (!(screen.x > 0) || !(screen.y > 0) || area.width <= 0 || area.height <= 0) {
        anchorMin = {0, 0};
        anchorMax = {1, 1};
        return;
    }
    anchorMin = {area.x / screen.x, area.y / screen.y};
    anchorMax = {(area.x + area.width) / screen.x, (area.y + area.height) / screen.y};
}

void SafeAreaRect::Start() {
    rect_ = GetComponent<engine::ui::RectTransform>();
    MobileEnvironment* env = MobileEnvironment::Instance();
    if (!env) return;
    token_ = env->SafeAreaEvt.Add([this](const engine::Rect& area) { ApplySafeArea(area); }, this);
    // The event is raised on changes alone, so an area already stored must be applied here.
    ApplySafeArea(env->CurrentSafeArea());
}

void SafeAreaRect::OnDestroy() {
    // The listener captures this component, so it must be removed; token 0 means Start never
    // subscribed.
    if (MobileEnvironment* env = MobileEnvironment::Instance(); env && token_) env->SafeAreaEvt.Remove(token_);
    token_ = 0;
}

void SafeAreaRect::ApplySafeArea(const engine::Rect& area) {
    engine::ui::RectTransform* rect = rect_.Get();
    if (!rect) return;
    engine::Vec2 screen;
    if (auto* services = engine::services::Services::Current()) {
        const engine::services::DeviceFacts& facts = services->Device().Facts();
        screen = {static_cast<float>(facts.screenWidth), static_cast<float>(facts.screenHeight)};
    }
    engine::Vec2 min, max;
    SafeAreaAnchors(area, screen, min, max);
    rect->SetAnchors(min, max);
}

}  // namespace platform::device
