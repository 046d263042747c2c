/*
 * Turns sprite and rectangle draws into four-corner quads for a SpriteBatch it borrows. The
 * rectangle overload of DrawSprite only works out corners; the corner overload fetches the
 * texture, maps the requested part of the sprite to texture coordinates and queues the quad. Fully
 * transparent draws and sprites without a texture are dropped before they reach the batch.
 */
#include "engine/render/RenderContext.h"

#include "engine/render/Sprite.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/TextureFile.h"

namespace parapet {

namespace {

uint8_t Byte(float v) {
    v = v < 0.0f ? 0.0f : (v > 1.0f ? 1.0f : v);
    // Adding 0.5 rounds to nearest, since the cast truncates: 0.5 gives 127.5 + 0.5 = 128.
    return static_cast<uint8_t>(v * 255.0f + 0.5f);
}

}  // namespace

RenderContext::RenderContext(SDL_Renderer* renderer, SpriteBatch& b, float width, float height,
                             float pixelScale, float windowScale)
    : target(renderer),
      batch(b),
      outputWidth(width),
      outputHeight(height),
      scale(pixelScale),
      rasterScale(windowScale) {}

void RenderContext::DrawSprite(const Sprite& sprite, const Vector2 corners[4], Color tint,
                               Vector2 uvMin, Vector2 uvMax) {
    if (tint.a <= 0.0f) return;
    SDL_Texture* texture = sprite.texture().Get(target, rasterScale);
    if (!texture) return;
    float u0, v0, u1, v1;
    sprite.TextureCoordinates(u0, v0, u1, v1);
    const float ua = u0 + uvMin.x * (u1 - u0), ub = u0 + uvMax.x * (u1 - u0);
    // uvMin and uvMax count up from the bottom while v grows downward, hence the subtraction: with
    // v0 = 0.2, v1 = 0.6 and uvMin.y = 0.25, vb is 0.5.
    const float vb = v1 - uvMin.y * (v1 - v0), vt = v1 - uvMax.y * (v1 - v0);
    const float xy[8] = {corners[0].x, corners[0].y, corners[1].x, corners[1].y,
                         corners[2].x, corners[2].y, corners[3].x, corners[3].y};
    const float uv[8] = {ua, vb, ub, vb, ub, vt, ua, vt};
    const uint8_t rgba[4] = {Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
    batch.Add(texture, xy, uv, rgba);
}

void RenderContext::DrawSprite(const Sprite& sprite, float x, float y, float w, float h,
                               Color tint) {
    const Vector2 corners[4] = {{x, y + h}, {x + w, y + h}, {x + w, y}, {x, y}};
    DrawSprite(sprite, corners, tint);
}

void RenderContext::FillRect(float x, float y, float w, float h, Color color) {
    if (color.a <= 0.0f) return;
    const float xy[8] = {x, y + h, x + w, y + h, x + w, y, x, y};
    const uint8_t rgba[4] = {Byte(color.r), Byte(color.g), Byte(color.b), Byte(color.a)};
    batch.AddFill(xy, rgba);
}

void RenderContext::Flush() {
    // End keeps the batch's target, so drawing may go on afterwards.
    batch.End();
}

}  // namespace parapet
