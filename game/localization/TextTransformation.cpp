/*
 * Changes the case of UTF-8 text one code point at a time: decode, map, encode, append. AsIs skips
 * all of this and returns the text as given.
 */
#include "game/localization/TextTransformation.h"

#include <utf8proc.h>

namespace parapet {

std::span<const EnumName> EnumNames(TextTransformation) {
    // Static, because the returned span only points at the array.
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
    std::string out;
    out.reserve(text.size());
    const auto* bytes = reinterpret_cast<const utf8proc_uint8_t*>(text.data());
    const auto size = static_cast<utf8proc_ssize_t>(text.size());
    utf8proc_ssize_t at = 0;
    while (at < size) {
        utf8proc_int32_t codepoint = 0;
        const utf8proc_ssize_t length = utf8proc_iterate(bytes + at, size - at, &codepoint);
        // A zero or negative length means nothing could be decoded; moving on by one byte keeps
        // the loop going.
        if (length <= 0) {
            out.push_back(text[static_cast<size_t>(at)]);  // not UTF-8: the byte stays as it is
            ++at;
            continue;
        }
        const utf8proc_int32_t mapped =
            upper ? utf8proc_toupper(codepoint) : utf8proc_tolower(codepoint);
        utf8proc_uint8_t encoded[4];
        const utf8proc_ssize_t written = utf8proc_encode_char(mapped, encoded);
        out.append(reinterpret_cast<const char*>(encoded), static_cast<size_t>(written));
        // Advances by the bytes read, not those written, as the two can differ: lowering "Ⱥ" reads
        // two bytes and writes three.
        at += length;
    }
    return out;
}

}  // namespace parapet
