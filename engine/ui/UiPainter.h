#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Color.h"
#include "engine/ui/RectTransform.h"

struct SDL_Renderer;
struct SDL_Texture;

namespace parapet {

// A texture made by the UI (rendered text), freed with its owner.
class UiTexture {
public:
    UiTexture(SDL_Texture* t, int w, int h) : texture(t), width(w), height(h) {}
    ~UiTexture();
    UiTexture(const UiTexture&) = delete;
    UiTexture& operator=(const UiTexture&) = delete;
    SDL_Texture* texture;
    int width;
    int height;
};

// Draws UI shapes on the output, in screen pixels with the origin bottom-left.
class UiPainter {
public:
    UiPainter(SDL_Renderer* renderer, int outputWidth, int outputHeight);

    SDL_Renderer* renderer() const { return sdl; }
    int height() const { return outputHeight; }
    void FillRect(const UiRect& r, Color c);
    // Part of a texture (source in texture pixels, origin top-left) into a screen rect.
    void DrawTexture(SDL_Texture* tex, float sx, float sy, float sw, float sh, const UiRect& dst,
                     Color tint);
    // A pie of a texture for radial fills: from the bottom centre, clockwise, a fraction of the
    // full turn.
    void DrawRadial(SDL_Texture* tex, float sx, float sy, float sw, float sh, int texW, int texH,
                    const UiRect& dst, float amount, bool clockwise, Color tint);

private:
    SDL_Renderer* sdl;
    int outputWidth;
    int outputHeight;
};

}  // namespace parapet
