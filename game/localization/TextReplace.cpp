/*
 * Copies the stretches between matches and the replacements into a second string, so text stays
 * unchanged until the final assignment and from and to may point into it.
 */
#include "game/localization/TextReplace.h"

namespace parapet {

void ReplaceAll(std::string& text, std::string_view from, std::string_view to) {
    if (from.empty()) return;
    size_t at = text.find(from);
    if (at == std::string::npos) return;
    std::string out;
    out.reserve(text.size());
    size_t start = 0;
    while (at != std::string::npos) {
        out.append(text, start, at - start);
        out.append(to);
        start = at + from.size();
        at = text.find(from, start);
    }
    out.append(text, start, std::string::npos);
    text = std::move(out);
}

}  // namespace parapet
