#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/data/Fields.h"

namespace parapet {

// Case change a text label applies to its looked-up text.
enum class TextTransformation { AsIs = 0, ToLower = 1, ToUpper = 2 };

std::span<const EnumName> EnumNames(TextTransformation);

// Applies the case change by Unicode's simple case mapping ("café" and "CAFÉ", Cyrillic and
// Greek too); letters without case (Chinese) and bytes that are not UTF-8 stay as they are.
std::string ApplyTextTransformation(std::string text, TextTransformation transformation);

}  // namespace parapet
