/*
 * Turns taps into queued pointer events. World points and screen elements are first converted to a
 * screen point, and both end in TapScreen; when the conversion is impossible, nothing is queued.
 */
#include "game/sim/TouchInput.h"

#include "engine/core/GameObject.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"

namespace parapet {

void TouchInput::TapScreen(Vector2 screenPoint) {
    InputSystem& input = InputSystem::Current();
    // Both halves at once: the input applies the release a frame after the press.
    input.Queue({InputEvent::Type::PointerDown, screenPoint});
    input.Queue({InputEvent::Type::PointerUp, screenPoint});
}

bool TouchInput::TapWorld(Vector2 worldPoint) {
    const Camera* camera = Camera::main();
    if (!camera) return false;
    const Vector3 p = camera->WorldToScreenPoint({worldPoint.x, worldPoint.y, 0.0f});
    TapScreen({p.x, p.y});
    return true;
}

bool TouchInput::TapElement(const GameObject& element) {
    // A hidden element may still have a rect, so this must be asked first, or the tap would land
    // on whatever shows there.
    if (!element.activeInHierarchy()) return false;
    const RectTransform* rect = element.GetComponent<RectTransform>();
    if (!rect) return false;
    TapScreen(rect->rect().center());
    return true;
}

}  // namespace parapet
