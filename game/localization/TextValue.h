#pragma once

#include <optional>
#include <string_view>

namespace parapet {

// One value for a text's placeholders "{1}" to "{5}". An absent value leaves its placeholder as
// it is. Values are borrowed for the duration of one lookup.
using TextValue = std::optional<std::string_view>;

inline constexpr int kTextValueCount = 5;

}  // namespace parapet
