/*
 * Turns anchors, pivot, size and the transform's local position into a screen rect. Layout needs
 * the parent's finished rect and scale, so parents must be placed before children, starting from
 * LayoutAsRoot. It also stores the anchor reference and parent scale that SetPosition uses to
 * convert a screen point back into a local position.
 */
#include "engine/ui/RectTransform.h"

#include "engine/core/Transform.h"
#include "engine/data/Fields.h"

namespace parapet {

Vector2 RectTransform::anchoredPosition() const {
    Vector3 p = transform().localPosition();
    return {p.x, p.y};
}

// Keeps the local z, which the 2D position does not carry.
void RectTransform::SetAnchoredPosition(Vector2 p) {
    Vector3 old = transform().localPosition();
    transform().SetLocalPosition({p.x, p.y, old.z});
}

// Inverts the last Layout: with the reference at 200 and parent scale 2, screen x 220 becomes
// anchored x 10. The rect is moved at once, so readers need not wait for the next layout pass.
void RectTransform::SetPosition(Vector2 screenPoint) {
    const float s = parentScaleFactor > 0.0f ? parentScaleFactor : 1.0f;
    SetAnchoredPosition((screenPoint - anchorReference) / s);
    pivotPoint = screenPoint;
    screenRect.min = pivotPoint - Vector2(screenRect.size.x * pivot.x, screenRect.size.y * pivot.y);
}

void RectTransform::Layout(const UiRect& parent, float parentScale) {
    const Vector3 local = transform().localScale();
    parentScaleFactor = parentScale;
    scaleFactor = parentScale * local.x;
    const Vector2 amin =
        parent.min + Vector2(parent.size.x * anchorMin.x, parent.size.y * anchorMin.y);
    const Vector2 amax =
        parent.min + Vector2(parent.size.x * anchorMax.x, parent.size.y * anchorMax.y);
    // Equal anchors give a zero span, so sizeDelta alone sets the size: 100 at parent scale 2 and
    // local scale 1 is 200 pixels. Anchors 0 and 1 span the parent, and sizeDelta then adds to its
    // size.
    const Vector2 span = amax - amin;
    anchorReference = amin + Vector2(span.x * pivot.x, span.y * pivot.y);
    pivotPoint = anchorReference + anchoredPosition() * parentScale;
    // The transform's scale scales the element around its pivot.
    const Vector2 size{(span.x + sizeDelta.x * parentScale) * local.x,
                       (span.y + sizeDelta.y * parentScale) * local.y};
    screenRect.size = size;
    screenRect.min = pivotPoint - Vector2(size.x * pivot.x, size.y * pivot.y);
}

void RectTransform::LayoutAsRoot(const UiRect& screen, float canvasScale) {
    parentScaleFactor = canvasScale;
    scaleFactor = canvasScale;
    screenRect = screen;
    anchorReference = screen.min;
    pivotPoint = screen.min + Vector2(screen.size.x * pivot.x, screen.size.y * pivot.y);
}

void RectTransform::Reflect(Fields& f) {
    f("anchorMin", anchorMin);
    f("anchorMax", anchorMax);
    f("pivot", pivot);
    f("sizeDelta", sizeDelta);
    // The position lives in the transform, so a copy is offered and written back only if Fields
    // changed it.
    Vector2 p = anchoredPosition();
    f("anchoredPosition", p);
    if (p != anchoredPosition()) SetAnchoredPosition(p);
}

}  // namespace parapet
