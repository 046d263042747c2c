#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/ui/UiElementCache.h"

namespace parapet {

// A screen rectangle in pixels, origin bottom-left.
struct UiRect {
    Vector2 min;
    Vector2 size;
    Vector2 max() const { return min + size; }
    Vector2 center() const { return min + size * 0.5f; }
    bool Contains(Vector2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

// The layout of a screen UI element inside its parent: anchors (fractions of the parent's rect),
// a pivot, a size and an anchored position. The anchored position is the transform's local
// position (design pixels), so moving or scaling the transform moves or scales the element.
// The layout pass of the UI module turns this into a screen rect each frame.
class RectTransform final : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    Vector2 pivot{0.5f, 0.5f};
    Vector2 sizeDelta{100.0f, 100.0f};

    Vector2 anchoredPosition() const;
    void SetAnchoredPosition(Vector2 p);

    // Where the element is on screen after the last layout pass.
    const UiRect& rect() const { return screenRect; }
    Vector2 position() const { return pivotPoint; }  // the pivot, in screen pixels
    float scale() const { return scaleFactor; }      // design pixels to screen pixels
    // Puts the pivot at a screen point by changing the anchored position.
    void SetPosition(Vector2 screenPoint);

    void Reflect(Fields& f) override;

    // The layout pass: place this element inside its parent's rect.
    void Layout(const UiRect& parentRect, float parentScale);
    void LayoutAsRoot(const UiRect& screen, float canvasScale);

private:
    friend class UiModule;
    UiElementCache::Mark mark;
    UiElementCache element;  // this object's graphics and group, the children's rects

    UiRect screenRect;
    Vector2 pivotPoint;
    Vector2 anchorReference;  // screen point the anchored position is measured from
    float scaleFactor = 1.0f;
    float parentScaleFactor = 1.0f;
};

}  // namespace parapet
