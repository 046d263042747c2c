#pragma once

#include <memory>
#include <span>
#include <string>
#include <string_view>

#include "engine/data/Fields.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/IRichTextTarget.h"
#include "engine/ui/ITextTarget.h"

namespace parapet {

class UiTexture;

// A text label. The font is a role ("Display" for titles and numbers, "Body" for text); Chinese
// falls back to the CJK font by itself. With richText, <b>, <color=#rrggbb> and <size=n> tags
// style parts of the text. The texture is rebuilt only when what it shows changes.
class Text : public Graphic, public ITextTarget {
public:
    enum class Anchor {
        UpperLeft = 0,
        UpperCenter = 1,
        UpperRight = 2,
        MiddleLeft = 3,
        MiddleCenter = 4,
        MiddleRight = 5,
        LowerLeft = 6,
        LowerCenter = 7,
        LowerRight = 8,
    };

    std::string text;
    std::string font = "Body";
    int fontSize = 24;  // design pixels
    Anchor alignment = Anchor::MiddleCenter;
    bool richText = false;
    bool wrap = false;
    bool outline = false;
    Color outlineColor{0.169f, 0.133f, 0.2f, 1.0f};  // the game's outline colour
    float outlineWidth = 2.0f;                       // design pixels
    bool shadow = false;
    Color shadowColor{0, 0, 0, 0.5f};
    Vector2 shadowOffset{2, -2};

    Text();
    Text(const Text& other);
    ~Text() override;

    void SetText(std::string_view value) override { text.assign(value); }

    void Draw(UiPainter& painter, const RectTransform& rect, float alpha) override;
    void Reflect(Fields& f) override;

    // How many times the texture was built (tests check it is not every frame).
    int BuildCount() const { return builds; }

    // The player's text size for every label (1, 1.25, 1.5). Above 1 a label that would no
    // longer fit its rect is drawn at the largest size that does, so every screen still fits.
    static inline float textScale = 1.0f;

private:
    struct Key {
        std::string text, font;
        int pixelSize = 0, wrapWidth = 0, outlinePx = 0;
        int drawnSize = 0;  // pixelSize, or smaller where the text size had to shrink to fit
        Color color, outlineColor;
        bool richText = false, outline = false;
    };
    void Build(UiPainter& painter, const Key& key);

    Key built;
    std::unique_ptr<UiTexture> texture;
    int builds = 0;
};

// A text label whose <b>, <color=...> and <size=...> tags style parts of it.
class RichText final : public Text, public IRichTextTarget {
public:
    RichText() { richText = true; }
    void SetText(std::string_view value) override { text.assign(value); }
};

std::span<const EnumName> EnumNames(Text::Anchor);

}  // namespace parapet
