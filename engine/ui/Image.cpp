/*
 * Draws a sprite or a flat colour into a laid-out screen rect. Draw takes the tint, lets Resolve
 * turn the sprite into a texture region, shrinks the rect if the aspect must hold, then cuts rect
 * and region together for a partial fill. What remains goes to the painter as one radial, one flat
 * rect, one textured quad or up to nine slices. Screen y grows upward while texture y grows
 * downward, so vertical steps treat the two in opposite directions.
 */
#include "engine/ui/Image.h"

#include <SDL.h>

#include <array>
#include <cmath>

#include "engine/render/Sprite.h"
#include "engine/render/TextureFile.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiPainter.h"

namespace parapet {

namespace {

struct Source {
    SDL_Texture* tex = nullptr;
    float x = 0, y = 0, w = 0, h = 0;  // texture pixels, origin top-left
    int texW = 0, texH = 0;
    float perFilePixel = 1;  // texture pixels per file pixel
};

// Gets the texture for this scale and converts the sprite's 0 to 1 coordinates into texture
// pixels. After false, out may be half filled, so the caller must test the result and not out.tex.
bool Resolve(UiPainter& painter, const Sprite& sprite, float scale, Source& out) {
    out.tex = sprite.texture().Get(painter.renderer(), scale);
    if (!out.tex) return false;
    if (SDL_QueryTexture(out.tex, nullptr, nullptr, &out.texW, &out.texH) != 0) return false;
    float u0, v0, u1, v1;
    sprite.TextureCoordinates(u0, v0, u1, v1);
    out.x = u0 * out.texW;
    out.y = v0 * out.texH;
    out.w = (u1 - u0) * out.texW;
    out.h = (v1 - v0) * out.texH;
    // The texture may be larger than the sprite's file: a 64-pixel-wide sprite covering 128
    // texture pixels gives 2, and a border of 10 file pixels is then 20 texture pixels.
    out.perFilePixel = sprite.rect().width > 0 ? out.w / sprite.rect().width : 1.0f;
    return true;
}

}  // namespace

void Image::Draw(UiPainter& painter, const RectTransform& rt, float alpha) {
    Color tint = DrawColor();
    tint.a *= alpha;
    // Returns before Resolve, so an invisible image does not ask for its texture.
    if (tint.a <= 0.0f) return;
    UiRect r = rt.rect();
    Source src;
    const bool textured = sprite && Resolve(painter, *sprite, rt.scale(), src);
    if (textured && preserveAspect && src.h > 0 && r.size.y > 0) {
        // Shrinks the longer side and keeps the centre: a square sprite in a 200 x 100 rect is
        // drawn 100 x 100, with 50 pixels free on either side.
        const float aspect = src.w / src.h;
        const Vector2 c = r.center();
        if (r.size.x / r.size.y > aspect)
            r.size.x = r.size.y * aspect;
        else
            r.size.y = r.size.x / aspect;
        r.min = c - r.size * 0.5f;
    }
    if (type == Type::Filled) {
        const float amount = std::clamp(fillAmount, 0.0f, 1.0f);
        if (amount <= 0.0f) return;
        if (fillMethod == FillMethod::Radial360) {
            painter.DrawRadial(textured ? src.tex : nullptr, src.x, src.y, src.w, src.h, src.texW,
                               src.texH, r, amount, fillClockwise, tint);
            return;
        }
        if (fillMethod == FillMethod::Horizontal) {
            const float cut = r.size.x * amount;
            // Filling from the right moves both left edges: with width 200 and amount 0.25, cut is
            // 50, the rect starts 150 further right and the source skips its first 75 %. This must
            // happen before src.w is reduced below.
            if (fillOrigin == 1) r.min.x += r.size.x - cut, src.x += src.w * (1 - amount);
            r.size.x = cut;
            src.w *= amount;
        } else {
            const float cut = r.size.y * amount;
            // Texture rows run downward: the bottom of the picture is the end of the rect.
            if (fillOrigin == 1)
                r.min.y += r.size.y - cut;
            else
                src.y += src.h * (1 - amount);
            r.size.y = cut;
            src.h *= amount;
        }
    }
    if (!textured) {
        painter.FillRect(r, tint);
        return;
    }
    // Filled images end here too, since their rect and source are already cut. A sliced sprite
    // without borders needs just one quad.
    if (type != Type::Sliced || (sprite->border().left + sprite->border().right +
                                 sprite->border().top + sprite->border().bottom) <= 0) {
        painter.DrawTexture(src.tex, src.x, src.y, src.w, src.h, r, tint);
        return;
    }
    // Nine slices: corners keep their size (design pixels = file pixels at 100 per unit).
    const SpriteBorder& b = sprite->border();
    // A 10-pixel border at scale 2 covers 20 screen pixels with 100 pixels per unit, and 10 with
    // 200. The lower limit of 1 avoids dividing by zero.
    const float toScreen = rt.scale() * 100.0f / std::max(1.0f, sprite->pixelsPerUnit());
    // Four edges per axis bound three columns or rows. The source edges use perFilePixel and the
    // screen edges toScreen, so the two sets must list the same borders in the same order.
    const float sxs[4] = {src.x, src.x + b.left * src.perFilePixel,
                          src.x + src.w - b.right * src.perFilePixel, src.x + src.w};
    const float sys[4] = {src.y, src.y + b.top * src.perFilePixel,
                          src.y + src.h - b.bottom * src.perFilePixel, src.y + src.h};
    const float dxs[4] = {r.min.x, r.min.x + b.left * toScreen, r.max().x - b.right * toScreen,
                          r.max().x};
    // Screen y grows upward, texture y downward: row 0 of the texture is the top of the rect.
    const float dys[4] = {r.max().y, r.max().y - b.top * toScreen, r.min.y + b.bottom * toScreen,
                          r.min.y};
    // Whole pixels, so neighbouring slices meet without a seam at any scale.
    float xs[4], ys[4];
    for (int i = 0; i < 4; ++i) xs[i] = std::round(dxs[i]), ys[i] = std::round(dys[i]);
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            UiRect cell;
            cell.min = {xs[col], ys[row + 1]};
            cell.size = {xs[col + 1] - xs[col], ys[row] - ys[row + 1]};
            // A zero border, or a rect smaller than its two borders together, leaves a cell with
            // no positive size to draw.
            if (cell.size.x <= 0 || cell.size.y <= 0) continue;
            painter.DrawTexture(src.tex, sxs[col], sys[row], sxs[col + 1] - sxs[col],
                                sys[row + 1] - sys[row], cell, tint);
        }
}

void Image::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("sprite", sprite);
    f("imageType", type);
    f("fillMethod", fillMethod);
    f("fillAmount", fillAmount);
    f("fillOrigin", fillOrigin);
    f("fillClockwise", fillClockwise);
    f("preserveAspect", preserveAspect);
}

std::span<const EnumName> EnumNames(Image::Type) {
    static constexpr std::array<EnumName, 3> names = {
        {{"Simple", 0}, {"Sliced", 1}, {"Filled", 2}}};
    return names;
}

std::span<const EnumName> EnumNames(Image::FillMethod) {
    static constexpr std::array<EnumName, 3> names = {
        {{"Horizontal", 0}, {"Vertical", 1}, {"Radial360", 4}}};
    return names;
}

}  // namespace parapet
