/*
 * Renders a label into a texture and draws that texture, rebuilding it only when something that
 * affects its pixels changes. Draw compares the current inputs with the stored key, calls Build on
 * a difference, and may build again at smaller sizes if an enlarged label overflows. Build sends
 * plain text straight to RenderRun; rich text first goes through ParseRich and its runs are then
 * composed on one surface. Fonts come shared from FontLibrary, so font settings changed for one
 * run must not leak into the next.
 */
#include "engine/ui/Text.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <array>
#include <cmath>
#include <vector>

#include "engine/core/RunState.h"
#include "engine/ui/FontLibrary.h"
#include "engine/ui/LineBreaker.h"
#include "engine/ui/UiPainter.h"

namespace parapet {

namespace {

// A fresh program draws text at its plain size until the player's setting is applied.
const bool plainSizeEachRun = RunState::OnReset([] { Text::textScale = 1.0f; });

// Clamping comes before the cast because a Uint8 wraps: 1.2 would give 306, stored as 50. Rounding
// makes 0.5 into 128.
SDL_Color ToSdl(Color c) {
    auto b = [](float v) {
        return static_cast<Uint8>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255));
    };
    return {b(c.r), b(c.g), b(c.b), b(c.a)};
}

// A stretch of text in one style. ParseRich keeps it non-empty and within one line; size is in the
// label's design units, and Build scales it to pixels.
struct Run {
    std::string text;
    Color color;
    int size;
    bool bold;
};

// Splits "<b>Big</b> <color=#ff0000>red</color>" into styled runs, line by line.
std::vector<std::vector<Run>> ParseRich(std::string_view s, Color base, int size) {
    std::vector<std::vector<Run>> lines(1);
    // The label's own colour and size stay at the bottom of these stacks, so back() is valid even
    // after surplus closing tags.
    std::vector<Color> colors{base};
    std::vector<int> sizes{size};
    int bold = 0;
    std::string current;
    // Stores the pending text in the style now in force, so it must run before a tag changes the
    // colour, size or bold count.
    auto flush = [&] {
        if (!current.empty())
            lines.back().push_back({current, colors.back(), sizes.back(), bold > 0});
        current.clear();
    };
    for (size_t i = 0; i < s.size();) {
        if (s[i] == '\n') {
            flush();
            lines.emplace_back();
            ++i;
            continue;
        }
        if (s[i] == '<') {
            size_t close = s.find('>', i);
            // A '<' with no '>' after it is ordinary text.
            if (close != std::string_view::npos) {
                std::string_view tag = s.substr(i + 1, close - i - 1);
                bool known = true;
                if (tag == "b") {
                    flush();
                    ++bold;
                } else if (tag == "/b") {
                    flush();
                    bold = std::max(0, bold - 1);
                } else if (tag.starts_with("color=")) {
                    Color c;
                    std::string hex(tag.substr(6));
                    // Drops the first and last characters of a quoted value, so "#ff0000" in
                    // quotes loses both marks.
                    if (!hex.empty() && hex.front() == '"') hex = hex.substr(1, hex.size() - 2);
                    flush();
                    // An unreadable colour repeats the current one, so its closing tag still has
                    // an entry of its own to remove.
                    colors.push_back(Color::FromHex(hex.c_str(), c) ? c : colors.back());
                } else if (tag == "/color") {
                    flush();
                    if (colors.size() > 1) colors.pop_back();
                } else if (tag.starts_with("size=")) {
                    flush();
                    // atoi gives 0 for text that is no number, and the limit raises that to 1.
                    sizes.push_back(std::max(1, std::atoi(std::string(tag.substr(5)).c_str())));
                } else if (tag == "/size") {
                    flush();
                    if (sizes.size() > 1) sizes.pop_back();
                } else {
                    // An unknown tag stays visible. Just its '<' is consumed as text, so a real
                    // tag later in the same stretch is still found: in "a < b <b>c", the <b> takes
                    // effect.
                    known = false;
                }
                if (known) {
                    i = close + 1;
                    continue;
                }
            }
        }
        current.push_back(s[i++]);
    }
    flush();
    return lines;
}

struct SurfaceDeleter {
    void operator()(SDL_Surface* s) const { SDL_FreeSurface(s); }
};
using SurfacePtr = std::unique_ptr<SDL_Surface, SurfaceDeleter>;

// Renders one piece of text in one style, with its outline if asked. The whole piece uses a single
// font, so one glyph missing from the role's font moves it all to CJK. Returns null for empty
// text, a missing font or a failed render; a wrapWidth of 0 means no wrapping.
SurfacePtr RenderRun(std::string_view role, const std::string& text, int px, Color color,
                     int outlinePx, Color outlineColor, int wrapWidth, Text::Anchor align) {
    FontLibrary& fonts = FontLibrary::Get();
    const std::string_view useRole = fonts.RoleFor(role, text, px);
    TTF_Font* font = fonts.Open(useRole, px);
    if (!font || text.empty()) return nullptr;
    // Anchor values run row by row, so the remainder is the column: MiddleRight is 5, and 5 % 3 =
    // 2, the right.
    const int column = static_cast<int>(align) % 3;
    TTF_SetFontWrappedAlign(font, column == 0   ? TTF_WRAPPED_ALIGN_LEFT
                                  : column == 1 ? TTF_WRAPPED_ALIGN_CENTER
                                                : TTF_WRAPPED_ALIGN_RIGHT);
    // Lines are broken here, by the rules of the text's script; the library's own wrapping
    // would start a Chinese line with a full stop. The outline pass gets the wider glyphs' room
    // so it keeps the same lines.
    const std::string lines =
        wrapWidth > 0 ? LineBreaker::Break(text, wrapWidth,
                                           [font](const std::string& piece) {
                                               // Measured before the outline is switched on, so
                                               // line breaks depend on the plain glyph widths.
                                               int w = 0, h = 0;
                                               TTF_SizeUTF8(font, piece.c_str(), &w, &h);
                                               return w;
                                           })
                      : std::string();
    auto render = [&](Color c, int room) {
        return SurfacePtr(wrapWidth > 0
                              ? TTF_RenderUTF8_Blended_Wrapped(font, lines.c_str(), ToSdl(c),
                                                               static_cast<Uint32>(room))
                              : TTF_RenderUTF8_Blended(font, text.c_str(), ToSdl(c)));
    };
    SurfacePtr fill = render(color, wrapWidth);
    if (!fill || outlinePx <= 0) return fill;
    // The font is shared, so the outline must return to 0 before anything else uses it, including
    // when the second render fails.
    TTF_SetFontOutline(font, outlinePx);
    // With a wrap width of 200 and an outline of 2, this pass gets 204.
    SurfacePtr back = render(outlineColor, wrapWidth + 2 * outlinePx);
    TTF_SetFontOutline(font, 0);
    if (!back) return fill;
    // Outlined glyphs reach outlinePx further on each side, so the fill is shifted by that much to
    // sit in the middle of them.
    SDL_Rect at{outlinePx, outlinePx, fill->w, fill->h};
    // Blending lets the outline show through wherever the fill is transparent.
    SDL_SetSurfaceBlendMode(fill.get(), SDL_BLENDMODE_BLEND);
    SDL_BlitSurface(fill.get(), nullptr, back.get(), &at);
    return back;
}

}  // namespace

Text::Text() = default;
Text::~Text() = default;
// The built texture and its key are not copied, so the copy renders its own. A new setting must be
// added to this list or copies lose it.
Text::Text(const Text& other)
    : Graphic(other),
      text(other.text),
      font(other.font),
      fontSize(other.fontSize),
      alignment(other.alignment),
      richText(other.richText),
      wrap(other.wrap),
      outline(other.outline),
      outlineColor(other.outlineColor),
      outlineWidth(other.outlineWidth),
      shadow(other.shadow),
      shadowColor(other.shadowColor),
      shadowOffset(other.shadowOffset) {}

// Stores the key and drops the old texture before rendering, so empty text or a failure leaves
// nothing to draw rather than stale text.
void Text::Build(UiPainter& painter, const Key& key) {
    ++builds;
    built = key;
    texture.reset();
    if (key.text.empty()) return;
    SurfacePtr result;
    if (!key.richText) {
        result = RenderRun(key.font, key.text, key.drawnSize, key.color, key.outlinePx,
                           key.outlineColor, key.wrapWidth, alignment);
    } else {
        // Runs side by side, lines stacked, aligned as the label says.
        std::vector<std::vector<SurfacePtr>> rendered;
        int width = 0, height = 0;
        std::vector<std::pair<int, int>> lineSizes;
        // Carries screen scale and text size over to the runs: with fontSize 20 drawn at 30 the
        // ratio is 1.5, so a run marked size=40 is rendered at 60 pixels.
        const float scale = fontSize > 0 ? static_cast<float>(key.drawnSize) / fontSize : 1.0f;
        for (auto& line : ParseRich(key.text, key.color, fontSize)) {
            rendered.emplace_back();
            int lw = 0, lh = 0;
            for (const Run& run : line) {
                const int px = std::max(1, static_cast<int>(std::lround(run.size * scale)));
                // Bold runs switch to the Display role. The wrap width is 0, so rich text breaks
                // only at its own line ends.
                SurfacePtr s =
                    RenderRun(run.bold ? "Display" : std::string_view(key.font), run.text, px,
                              run.color, key.outlinePx, key.outlineColor, 0, alignment);
                if (!s) continue;
                lw += s->w;
                lh = std::max(lh, s->h);
                rendered.back().push_back(std::move(s));
            }
            if (lh == 0) lh = TTF_FontLineSkip(FontLibrary::Get().Open(key.font, key.drawnSize));
            lineSizes.emplace_back(lw, lh);
            width = std::max(width, lw);
            height += lh;
        }
        if (width <= 0 || height <= 0) return;
        result = SurfacePtr(
            SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_ARGB8888));
        if (!result) return;
        // Starts fully transparent, so gaps beside and above the runs stay empty.
        SDL_FillRect(result.get(), nullptr, 0);
        const int column = static_cast<int>(alignment) % 3;
        int y = 0;
        for (size_t l = 0; l < rendered.size(); ++l) {
            // In a label 300 wide, a line of 200 starts at 0, 50 or 100 for left, centre or right.
            int x = column == 0   ? 0
                    : column == 1 ? (width - lineSizes[l].first) / 2
                                  : width - lineSizes[l].first;
            for (SurfacePtr& s : rendered[l]) {
                SDL_Rect at{x, y + lineSizes[l].second - s->h, s->w, s->h};
                SDL_SetSurfaceBlendMode(s.get(), SDL_BLENDMODE_BLEND);
                SDL_BlitSurface(s.get(), nullptr, result.get(), &at);
                x += s->w;
            }
            y += lineSizes[l].second;
        }
    }
    if (!result) return;
    SDL_Texture* tex = SDL_CreateTextureFromSurface(painter.renderer(), result.get());
    if (tex) texture = std::make_unique<UiTexture>(tex, result->w, result->h);
}

void Text::Draw(UiPainter& painter, const RectTransform& rt, float alpha) {
    const UiRect& r = rt.rect();
    const float s = rt.scale();
    // Compared in place: a steady label copies no strings from frame to frame.
    const int pixelSize = std::max(1, static_cast<int>(std::lround(fontSize * s * textScale)));
    // At least 1, because 0 would switch wrapping off.
    const int wrapWidth = wrap ? std::max(1, static_cast<int>(r.size.x)) : 0;
    const int outlinePx =
        outline ? std::max(1, static_cast<int>(std::lround(outlineWidth * s))) : 0;
    const Color drawn = DrawColor();
    // Opacity is left out of the key and applied when drawing, so a fading label keeps its texture
    // while a colour change rebuilds it.
    const Color opaque(drawn.r, drawn.g, drawn.b, 1.0f);
    const Color opaqueOutline(outlineColor.r, outlineColor.g, outlineColor.b, 1.0f);
    // Compares the requested pixelSize and not drawnSize, so a label that was shrunk to fit still
    // counts as unchanged.
    const bool same = built.text == text && built.font == font && built.pixelSize == pixelSize &&
                      built.wrapWidth == wrapWidth && built.outlinePx == outlinePx &&
                      built.color == opaque && built.outlineColor == opaqueOutline &&
                      built.richText == richText && built.outline == outline;
    // The second test covers a first draw whose inputs happen to equal the initial key. A failed
    // build is not repeated until an input changes.
    if (!same || (!texture && !text.empty() && builds == 0)) {
        Key key;
        key.text = text;
        key.font = font;
        key.pixelSize = pixelSize;
        key.drawnSize = pixelSize;
        key.wrapWidth = wrapWidth;
        key.outlinePx = outlinePx;
        key.color = opaque;
        key.outlineColor = opaqueOutline;
        key.richText = richText;
        key.outline = outline;
        Build(painter, key);
        // A larger text size shrinks back only as far as the label's rect needs, never below
        // the size it has at 100 %.
        const int plainSize = std::max(1, static_cast<int>(std::lround(fontSize * s)));
        // Wrapping and glyph widths do not shrink exactly in proportion to the size, so the result
        // is measured again, up to three times.
        for (int tries = 0;
             tries < 3 && textScale > 1.0f && texture && r.size.x > 0 && r.size.y > 0; ++tries) {
            const float over = std::max(texture->width / std::ceil(r.size.x),
                                        texture->height / std::ceil(r.size.y));
            // Drawn at 40, a texture 250 wide in a 200-wide rect is 1.25 times too wide, which
            // gives 32; a plain size of 35 would stop it at 35.
            const int fitted = std::max(plainSize, static_cast<int>(key.drawnSize / over));
            if (over <= 1.0f || fitted >= key.drawnSize) break;
            key.drawnSize = fitted;
            Build(painter, key);
        }
    }
    if (!texture) return;
    const float w = static_cast<float>(texture->width), h = static_cast<float>(texture->height);
    // The quotient is the row, 0 being the top: LowerCenter is 7, so row 2 and column 1.
    const int column = static_cast<int>(alignment) % 3, row = static_cast<int>(alignment) / 3;
    UiRect dst;
    dst.size = {w, h};
    dst.min.x = column == 0 ? r.min.x : column == 1 ? r.center().x - w / 2 : r.max().x - w;
    dst.min.y = row == 0 ? r.max().y - h : row == 1 ? r.center().y - h / 2 : r.min.y;
    // Whole pixels let the texture map one to one onto the screen and keep the glyphs sharp.
    dst.min = {std::round(dst.min.x), std::round(dst.min.y)};
    const float a = drawn.a * alpha;
    if (shadow) {
        UiRect sh = dst;
        // The offset is in design pixels, so it grows with the element's scale. The shadow goes
        // first to lie under the text.
        sh.min += shadowOffset * s;
        // The tint multiplies the glyphs' colours: right for the usual white or light labels.
        painter.DrawTexture(texture->texture, 0, 0, w, h, sh,
                            Color(shadowColor.r, shadowColor.g, shadowColor.b, shadowColor.a * a));
    }
    // The colours are already in the texture, so the tint is white and carries just the opacity.
    painter.DrawTexture(texture->texture, 0, 0, w, h, dst, Color(1, 1, 1, a));
}

void Text::Reflect(Fields& f) {
    Graphic::Reflect(f);
    f("text", text);
    f("font", font);
    f("fontSize", fontSize);
    f("alignment", alignment);
    f("richText", richText);
    f("wrap", wrap);
    f("outline", outline);
    f("outlineColor", outlineColor);
    f("outlineWidth", outlineWidth);
    f("shadow", shadow);
    f("shadowColor", shadowColor);
    f("shadowOffset", shadowOffset);
}

// Draw and RenderRun split these values by 3 into row and column, so the numbering must keep this
// order.
std::span<const EnumName> EnumNames(Text::Anchor) {
    static constexpr std::array<EnumName, 9> names = {{{"UpperLeft", 0},
                                                       {"UpperCenter", 1},
                                                       {"UpperRight", 2},
                                                       {"MiddleLeft", 3},
                                                       {"MiddleCenter", 4},
                                                       {"MiddleRight", 5},
                                                       {"LowerLeft", 6},
                                                       {"LowerCenter", 7},
                                                       {"LowerRight", 8}}};
    return names;
}

}  // namespace parapet
