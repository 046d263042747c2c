/*
 * Builds a key with its translations and looks them up by language name in list order, so the
 * first of two duplicates wins.
 */
#include "game/localization/LocalizationItem.h"

#include <cctype>
#include <utility>

#include "game/localization/LocalizationManager.h"

namespace parapet {

// Leaves the translations empty, so every lookup gives the missing text until some are added.
LocalizationItem::LocalizationItem(std::string_view itemId, std::string_view itemKey)
    : id(itemId), key(itemKey) {}

LocalizationItem::LocalizationItem(std::string_view itemId, std::string_view itemKey,
                                   std::vector<LanguageValue> itemTranslations)
    : id(itemId), key(itemKey), translations(std::move(itemTranslations)) {}

std::string LocalizationItem::operator[](std::string_view languageName) const {
    // Lengths must agree before the bytes are compared; the casts keep tolower within its defined
    // range.
    auto same = [](std::string_view a, std::string_view b) {
        if (a.size() != b.size()) return false;
        for (size_t i = 0; i < a.size(); ++i)
            if (std::tolower(static_cast<unsigned char>(a[i])) !=
                std::tolower(static_cast<unsigned char>(b[i])))
                return false;
        return true;
    };
    for (const LanguageValue& t : translations)
        if (same(t.language, languageName)) return t.value;
    return std::string(LocalizationManager::MISSING_TEXT_STRING);
}

}  // namespace parapet
