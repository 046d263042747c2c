#pragma once

#include <memory>
#include <string_view>

#include "engine/core/Vector2.h"
#include "engine/data/Asset.h"

namespace parapet {

class TextureFile;

// A rectangle in file pixels, measured from the image's top-left corner.
struct SpriteRect {
    float x = 0.0f;
    float y = 0.0f;
    float width = 0.0f;
    float height = 0.0f;
};

// Edges kept unstretched when a sprite is drawn nine-sliced, in file pixels.
struct SpriteBorder {
    float left = 0.0f;
    float bottom = 0.0f;
    float right = 0.0f;
    float top = 0.0f;
};

// A picture cut from an image of the art folder: a rectangle of the file, its pivot and its size
// in world units. Sprites from one file share its texture. Loaded by name from the sprite sheet
// description content/art/sprites.json (or straight from art/<name>.svg / .png).
class Sprite : public Asset {
public:
    static constexpr std::string_view kKind = "Sprite";

    Sprite(std::shared_ptr<TextureFile> texture, SpriteRect rect, Vector2 pivot,
           float pixelsPerUnit, SpriteBorder border = {}, bool placeholder = false);
    ~Sprite() override;

    const SpriteRect& rect() const { return area; }
    // 0..1 of the rectangle, from its bottom-left corner.
    Vector2 pivot() const { return pivotPoint; }
    float pixelsPerUnit() const { return ppu; }
    const SpriteBorder& border() const { return edges; }
    // World units: the rectangle divided by pixels per unit.
    Vector2 size() const { return worldSize; }
    // The rectangle in the sprite's own space (pivot at the origin), world units.
    Vector2 localMin() const { return worldMin; }
    Vector2 localMax() const { return worldMin + worldSize; }
    // The rectangle as fractions of the whole file (u right, v down), for drawing.
    void TextureCoordinates(float& u0, float& v0, float& u1, float& v1) const {
        u0 = uv[0], v0 = uv[1], u1 = uv[2], v1 = uv[3];
    }

    // Drawn in place of a sprite that could not be found.
    bool isPlaceholder() const { return placeholderFlag; }
    TextureFile& texture() const { return *file; }
    const std::shared_ptr<TextureFile>& textureFile() const { return file; }

    // A one-unit magenta and black checker board, pivot in the middle.
    static std::shared_ptr<Sprite> MakePlaceholder();

private:
    std::shared_ptr<TextureFile> file;
    SpriteRect area;
    Vector2 pivotPoint;
    float ppu;
    SpriteBorder edges;
    bool placeholderFlag;
    Vector2 worldSize;
    Vector2 worldMin;
    float uv[4];
};

}  // namespace parapet
