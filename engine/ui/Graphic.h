#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/ui/UiElementCache.h"

namespace parapet {

class UiPainter;
class RectTransform;

// Something a canvas draws: an image or a text. Pointer events hit the topmost graphic whose
// raycastTarget is set.
class Graphic : public Component {
public:
    Color color = Color::white();
    bool raycastTarget = true;
    // Set by a button for its pressed or disabled look; multiplies the colour when drawn.
    Color stateTint = Color::white();
    Color DrawColor() const { return color * stateTint; }

    // Draws into the element's screen rect; alpha is the panel groups' product.
    virtual void Draw(UiPainter& painter, const RectTransform& rect, float alpha) = 0;

    void Reflect(Fields& f) override;

private:
    UiElementCache::Mark mark;
};

}  // namespace parapet
