#pragma once

#include <string_view>

namespace parapet {

// A rich text label (bold, colour and size tags) as the localized-text components see it. Kept
// apart from ITextTarget so that a label tells which kind it is: an object that carries both
// kinds gets its text in the rich one.
class IRichTextTarget {
public:
    virtual ~IRichTextTarget() = default;
    virtual void SetText(std::string_view text) = 0;
};

}  // namespace parapet
