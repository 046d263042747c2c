/*
 * Turns UI rects, whose origin is bottom-left with y up, into SDL draw calls, whose y runs down
 * from the top. Each call sets the blend mode and colour it needs, as SDL keeps that state on the
 * renderer or texture between calls. Nothing is drawn for a tint with no alpha.
 */
#include "engine/ui/UiPainter.h"

#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/core/Mathf.h"

namespace parapet {

namespace {
// Clamps before scaling, so a colour above 1 becomes 255 and does not wrap round; 0.5 gives 128.
Uint8 Byte(float v) {
    return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
}
}  // namespace

UiTexture::~UiTexture() {
    if (texture) SDL_DestroyTexture(texture);
}

UiPainter::UiPainter(SDL_Renderer* r, int w, int h) : sdl(r), outputWidth(w), outputHeight(h) {}

void UiPainter::FillRect(const UiRect& r, Color c) {
    if (c.a <= 0.0f) return;
    SDL_SetRenderDrawBlendMode(sdl, SDL_BLENDMODE_BLEND);
    SDL_SetRenderDrawColor(sdl, Byte(c.r), Byte(c.g), Byte(c.b), Byte(c.a));
    // SDL wants the top edge: on an output 720 high, a rect from y = 100 to 150 starts at 570.
    const SDL_FRect rect{r.min.x, static_cast<float>(outputHeight) - r.max().y, r.size.x, r.size.y};
    SDL_RenderFillRectF(sdl, &rect);
}

void UiPainter::DrawTexture(SDL_Texture* tex, float sx, float sy, float sw, float sh,
                            const UiRect& dst, Color tint) {
    if (!tex || tint.a <= 0.0f || dst.size.x <= 0 || dst.size.y <= 0 || sw <= 0 || sh <= 0) return;
    SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    SDL_SetTextureColorMod(tex, Byte(tint.r), Byte(tint.g), Byte(tint.b));
    SDL_SetTextureAlphaMod(tex, Byte(tint.a));
    // Edges rounded, not sizes, so slices cut from one picture share their borders.
    const int x0 = static_cast<int>(std::lround(sx)), x1 = static_cast<int>(std::lround(sx + sw));
    const int y0 = static_cast<int>(std::lround(sy)), y1 = static_cast<int>(std::lround(sy + sh));
    // A slice at 10.4 with width 10.3 covers pixels 10 to 21, and the next, starting at 20.7,
    // begins at 21. A slice that rounds to nothing still takes one pixel.
    const SDL_Rect src{x0, y0, std::max(1, x1 - x0), std::max(1, y1 - y0)};
    const SDL_FRect out{dst.min.x, static_cast<float>(outputHeight) - dst.max().y, dst.size.x,
                        dst.size.y};
    SDL_RenderCopyF(sdl, tex, &src, &out);
}

void UiPainter::DrawRadial(SDL_Texture* tex, float sx, float sy, float sw, float sh, int texW,
                           int texH, const UiRect& dst, float amount, bool clockwise, Color tint) {
    amount = Mathf::Clamp01(amount);
    if (amount <= 0.0f || tint.a <= 0.0f) return;
    // A fan of triangles from the centre; the sweep starts at the bottom.
    const SDL_Color col{Byte(tint.r), Byte(tint.g), Byte(tint.b), Byte(tint.a)};
    auto vertex = [&](float u, float v) {  // u, v in 0..1 of the rect, v up
        SDL_Vertex out;
        out.position = {dst.min.x + u * dst.size.x,
                        static_cast<float>(outputHeight) - (dst.min.y + v * dst.size.y)};
        out.color = col;
        const float tw = texW > 0 ? static_cast<float>(texW) : 1.0f;
        const float th = texH > 0 ? static_cast<float>(texH) : 1.0f;
        // SDL_RenderGeometry takes texture coordinates as fractions of the whole texture, with v
        // flipped because picture rows run downwards.
        out.tex_coord = {(sx + u * sw) / tw, (sy + (1.0f - v) * sh) / th};
        return out;
    };
    // A full turn has 48 triangles and half a turn 24; small amounts still get 3.
    const int segments = std::max(3, static_cast<int>(std::ceil(amount * 48)));
    static std::vector<SDL_Vertex> verts;  // kept between draws: no allocation per frame
    verts.clear();
    auto edge = [&](float turn) {
        // Point on the rect's edge in the direction of the turn (0 = down).
        const float a = -Mathf::PI / 2 + (clockwise ? -1.0f : 1.0f) * turn * 2 * Mathf::PI;
        float dx = std::cos(a), dy = std::sin(a);
        // Dividing by the larger component pushes the point from the circle out to the square's
        // edge. Turn 0 gives (0.5, 0), the bottom centre; a clockwise quarter gives (0, 0.5), the
        // middle of the left side.
        const float m = std::max(std::fabs(dx), std::fabs(dy));
        return std::pair<float, float>{0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m};
    };
    for (int i = 0; i < segments; ++i) {
        auto [u0, v0] = edge(amount * i / segments);
        auto [u1, v1] = edge(amount * (i + 1) / segments);
        verts.push_back(vertex(0.5f, 0.5f));
        verts.push_back(vertex(u0, v0));
        verts.push_back(vertex(u1, v1));
    }
    if (tex) {
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
        // The vertices already carry the tint, so any tint DrawTexture left on this texture is
        // cleared, or the two would multiply.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    SDL_RenderGeometry(sdl, tex, verts.data(), static_cast<int>(verts.size()), nullptr, 0);
}

}  // namespace parapet
