#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerHandlers.h"

namespace parapet {

class RectTransform;

// A bar from minValue to maxValue: the fill rect's right anchor follows the value, and the
// handle (if any) sits at its end. Dragging sets the value when interactable.
class Slider final : public Component, public IPointerDownHandler, public IDragHandler {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool interactable = false;
    Ref<RectTransform> fillRect;
    Ref<RectTransform> handleRect;

    float value() const { return current; }
    void SetValue(float v);
    float normalizedValue() const;

    void OnPointerDown() override {}
    void OnDrag(float screenX, float screenY) override;
    void Awake() override { SetValue(current); }
    void Reflect(Fields& f) override;

private:
    float current = 0.0f;
};

}  // namespace parapet
