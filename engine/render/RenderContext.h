#pragma once

#include "engine/core/Color.h"
#include "engine/core/Vector2.h"

struct SDL_Renderer;

namespace parapet {

class Sprite;
class SpriteBatch;

// What a render layer draws with during one frame. Positions are output pixels from the
// top-left corner; `pixelScale` converts screen points (the input's and the camera's units) to
// output pixels. Draws are batched; Flush before drawing through the native renderer directly.
class RenderContext {
public:
    RenderContext(SDL_Renderer* renderer, SpriteBatch& batch, float width, float height,
                  float pixelScale, float windowScale);

    float width() const { return outputWidth; }
    float height() const { return outputHeight; }
    float pixelScale() const { return scale; }
    // The SDL_Renderer, opaque to the game.
    void* nativeRenderer() const { return target; }

    // A sprite, or the part of it between `uvMin` and `uvMax` (fractions of its rectangle, from
    // its bottom-left corner), on the quad with these corners: bottom-left, bottom-right,
    // top-right, top-left of the picture.
    void DrawSprite(const Sprite& sprite, const Vector2 corners[4], Color tint,
                    Vector2 uvMin = {0.0f, 0.0f}, Vector2 uvMax = {1.0f, 1.0f});
    // A sprite stretched over an upright rectangle (x, y: its top-left corner).
    void DrawSprite(const Sprite& sprite, float x, float y, float w, float h, Color tint);
    void FillRect(float x, float y, float w, float h, Color color);
    void Flush();

private:
    SDL_Renderer* target;
    SpriteBatch& batch;
    float outputWidth;
    float outputHeight;
    float scale;
    float rasterScale;
};

}  // namespace parapet
