/*
 * Keeps a value within a range and shows it by moving the anchors of the fill and handle rects.
 * OnDrag converts a screen x into a value and passes it to SetValue, which clamps it and updates
 * the anchors; the next layout of those rects makes the change visible.
 */
#include "engine/ui/Slider.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/ui/RectTransform.h"

namespace parapet {

float Slider::normalizedValue() const {
    return maxValue > minValue ? (current - minValue) / (maxValue - minValue) : 0.0f;
}

void Slider::SetValue(float v) {
    // Ordering the bounds keeps std::clamp valid even when minValue exceeds maxValue.
    current = std::clamp(v, std::min(minValue, maxValue), std::max(minValue, maxValue));
    const float t = normalizedValue();
    if (RectTransform* fill = fillRect.Get()) {
        fill->anchorMin.x = 0.0f;
        fill->anchorMax.x = t;
    }
    if (RectTransform* handle = handleRect.Get()) {
        // Equal anchors pin the handle to one point: value 2.5 in a range of 0 to 10 puts both at
        // 0.25.
        handle->anchorMin.x = t;
        handle->anchorMax.x = t;
    }
}

void Slider::OnDrag(float screenX, float) {
    if (!interactable) return;
    auto* rt = gameObject().GetComponent<RectTransform>();
    if (!rt || rt->rect().size.x <= 0) return;
    // Uses the rect of the last layout. A pointer beyond either end is clamped below to that end
    // of the range.
    const float t = (screenX - rt->rect().min.x) / rt->rect().size.x;
    SetValue(minValue + std::clamp(t, 0.0f, 1.0f) * (maxValue - minValue));
}

void Slider::Reflect(Fields& f) {
    f("minValue", minValue);
    f("maxValue", maxValue);
    f("interactable", interactable);
    f("fillRect", fillRect);
    f("handleRect", handleRect);
    // Reflect stores the value as read; Awake later passes it through SetValue, which clamps it
    // and moves the rects.
    float v = current;
    f("value", v);
    current = v;
}

}  // namespace parapet
