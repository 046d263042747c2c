#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "game/localization/LanguageValue.h"

namespace parapet {

// A key with its translations listed by language name.
class LocalizationItem {
public:
    LocalizationItem(std::string_view itemId, std::string_view itemKey);
    LocalizationItem(std::string_view itemId, std::string_view itemKey,
                     std::vector<LanguageValue> itemTranslations);

    // The first translation whose language matches the name, ignoring case; "Localized text not
    // found" when there is none.
    std::string operator[](std::string_view languageName) const;

    std::string id;
    std::string key;
    std::vector<LanguageValue> translations;
};

}  // namespace parapet
