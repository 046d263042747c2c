#pragma once

#include <string>
#include <string_view>

namespace parapet {

// One translation of a localization item: the language's name and the text.
struct LanguageValue {
    LanguageValue(std::string_view languageName, std::string_view text)
        : language(languageName), value(text) {}

    std::string language;
    std::string value;
};

}  // namespace parapet
