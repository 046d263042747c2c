#include "game/localization/TextTransformation.h"

#include <cctype>

namespace parapet {

std::span<const EnumName> EnumNames(TextTransformation) {
    static constexpr EnumName kNames[] = {
        {"AsIs", static_cast<int>(TextTransformation::AsIs)},
        {"ToLower", static_cast<int>(TextTransformation::ToLower)},
        {"ToUpper", static_cast<int>(TextTransformation::ToUpper)},
    };
    return kNames;
}

std::string ApplyTextTransformation(std::string text, TextTransformation transformation) {
    if (transformation == TextTransformation::AsIs) return text;
    const bool upper = transformation == TextTransformation::ToUpper;
    for (char& c : text) {
        const auto u = static_cast<unsigned char>(c);
        if (u >= 0x80) continue;  // bytes of a multi-byte character stay as they are
        c = static_cast<char>(upper ? std::toupper(u) : std::tolower(u));
    }
    return text;
}

}  // namespace parapet
