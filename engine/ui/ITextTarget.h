#pragma once

#include <string_view>

namespace parapet {

// A plain text label as the localized-text components see it: something whose text can be set.
class ITextTarget {
public:
    virtual ~ITextTarget() = default;
    virtual void SetText(std::string_view text) = 0;
};

}  // namespace parapet
