#pragma once

#include <span>
#include <string>
#include <string_view>

#include "engine/data/Fields.h"

namespace parapet {

// Case change a text label applies to its looked-up text.
enum class TextTransformation { AsIs = 0, ToLower = 1, ToUpper = 2 };

std::span<const EnumName> EnumNames(TextTransformation);

// Applies the case change. Only ASCII letters change case: the game's languages are English and
// Chinese, and Chinese has no case.
std::string ApplyTextTransformation(std::string text, TextTransformation transformation);

}  // namespace parapet
