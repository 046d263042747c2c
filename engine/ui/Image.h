#pragma once

#include <array>
#include <memory>
#include <span>

#include "engine/data/Fields.h"
#include "engine/ui/Graphic.h"

namespace parapet {

class Sprite;

// A sprite (or a plain colour) in a UI rect: simple, nine-sliced or filled by an amount.
class Image final : public Graphic {
public:
    enum class Type { Simple = 0, Sliced = 1, Filled = 2 };
    enum class FillMethod { Horizontal = 0, Vertical = 1, Radial360 = 4 };

    std::shared_ptr<Sprite> sprite;
    Type type = Type::Simple;
    FillMethod fillMethod = FillMethod::Horizontal;
    float fillAmount = 1.0f;
    int fillOrigin = 0;  // horizontal: 0 left, 1 right; vertical: 0 bottom, 1 top; radial: 0 bottom
    bool fillClockwise = true;
    bool preserveAspect = false;  // nine-slice borders come from the sprite

    void Draw(UiPainter& painter, const RectTransform& rect, float alpha) override;
    void Reflect(Fields& f) override;
};

std::span<const EnumName> EnumNames(Image::Type);
std::span<const EnumName> EnumNames(Image::FillMethod);

}  // namespace parapet
