/*
 * Helpers shared by the shop's cards for building label text and writing it.
 */
#include "game/progress/ShopText.h"

#include <charconv>

#include "engine/ui/Text.h"

namespace parapet {

void SetLabel(const Ref<Text>& label, std::string_view value) {
    if (Text* t = label.Get()) t->SetText(value);
}

std::string Joined(std::initializer_list<std::string_view> parts) {
    std::string text;
    for (std::string_view part : parts) text += part;
    return text;
}

std::string GeneralFloat(float value) {
    char buffer[32];
    // With no precision given, to_chars writes the shortest text that reads back as the same
    // float. It adds no terminator, so result.ptr marks the end.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return std::string(buffer, result.ptr);
}

}  // namespace parapet
