#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/UiElementCache.h"

namespace parapet {

// The root of a screen UI: covers the screen and scales its elements from a reference
// resolution, matching width and height in between (0 = width, 1 = height).
class Canvas final : public Component {
public:
    Vector2 referenceResolution{1280.0f, 720.0f};
    float matchWidthOrHeight = 0.5f;
    int sortingOrder = 0;

    // Design pixels to screen pixels for a screen of this size.
    float ScaleFor(Vector2 screenSize) const;

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    friend class UiModule;
    UiElementCache element;  // the root's rect and group, the children's rects
    bool nested = false;     // inside another canvas: laid out as its element
};

}  // namespace parapet
