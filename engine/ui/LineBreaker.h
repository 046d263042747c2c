#pragma once

#include <functional>
#include <string>
#include <string_view>

namespace parapet {

// Breaks a label's text into lines no wider than a width, as a reader of its script expects:
// words break at spaces, Chinese and Japanese text between any two characters, but a closing
// mark (。，！？」…) never starts a line and an opening mark (「（《…) never ends one; it goes
// with its neighbour instead. A word wider than the whole width is left on a line of its own.
class LineBreaker {
public:
    // Width in pixels of a piece of text as it would be drawn.
    using Measure = std::function<int(const std::string&)>;

    // The text with '\n' where its lines break; existing line ends are kept. Spaces at a break
    // are dropped.
    static std::string Break(std::string_view text, int width, const Measure& measure);

    // Whether a line may break between these two characters (code points).
    static bool CanBreakBetween(char32_t before, char32_t after);
};

}  // namespace parapet
