/*
 * Works out a sprite's world size, pivot offset and texture fractions once, in the constructor, so
 * drawing only reads stored values.
 */
#include "engine/render/Sprite.h"

#include <algorithm>

#include "engine/render/TextureFile.h"

namespace parapet {

Sprite::Sprite(std::shared_ptr<TextureFile> texture, SpriteRect rect, Vector2 pivot,
               float pixelsPerUnit, SpriteBorder border, bool placeholder)
    : file(std::move(texture)),
      area(rect),
      pivotPoint(pivot),
      ppu(pixelsPerUnit > 0.0f ? pixelsPerUnit : 100.0f),
      edges(border),
      placeholderFlag(placeholder) {
    worldSize = {area.width / ppu, area.height / ppu};
    // Puts the pivot at the origin: 200 x 100 pixels at 100 per unit with pivot (0.5, 0) gives
    // size (2, 1) and minimum (-1, 0).
    worldMin = {-pivotPoint.x * worldSize.x, -pivotPoint.y * worldSize.y};
    // At least 1, so a file without a size cannot cause a division by zero.
    const float w = std::max(1.0f, file->width()), h = std::max(1.0f, file->height());
    uv[0] = area.x / w;
    uv[1] = area.y / h;
    uv[2] = (area.x + area.width) / w;
    uv[3] = (area.y + area.height) / h;
}

Sprite::~Sprite() = default;

std::shared_ptr<Sprite> Sprite::MakePlaceholder() {
    auto checker = TextureFile::Checker();
    return std::make_shared<Sprite>(checker, SpriteRect{0, 0, 16, 16}, Vector2{0.5f, 0.5f}, 16.0f,
                                    SpriteBorder{}, true);
}

}  // namespace parapet
