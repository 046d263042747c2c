#pragma once

#include <functional>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "engine/core/Component.h"
#include "game/localization/AllLocalizedData.h"
#include "game/localization/Languages.h"
#include "game/localization/LocalizedMessages.h"
#include "game/localization/TextValue.h"

namespace parapet {

// Owns the table of translations for the whole run: reads it once when created, picks the
// language from the device (Chinese for any Chinese system language, English otherwise) and
// answers lookups by key with the placeholders "{1}" to "{5}" filled in.
class LocalizationManager final : public Component {
public:
    static inline LocalizationManager* Instance = nullptr;

    static constexpr std::string_view MISSING_TEXT_STRING = "Localized text not found";
    static constexpr std::string_view kTableName = "Localization/Localization";

    bool enableLocalization = false;
    std::string currentLanguage = "english";
    AllLocalizedData alllocalizedData;
    std::map<std::string, LocalizedMessages, std::less<>> localizedMessages;

    // Reads the table resource and sets up the language (done once, when created).
    void LoadLocalizedText();
    // Rebuilds the dictionary for a language from the table as read.
    void setupLocalization(Languages systemLanguage);

    // The text for a code with the present values filled into "{1}" to "{5}", in that order; a
    // code the table lacks comes back unchanged.
    std::string getLocalizedMessage(std::string_view code, TextValue val1 = {}, TextValue val2 = {},
                                    TextValue val3 = {}, TextValue val4 = {},
                                    TextValue val5 = {}) const;
    // getLocalizedMessage on the live manager; without one the key comes back unchanged.
    static std::string getLocalizedString(std::string_view key, TextValue val1 = {},
                                          TextValue val2 = {}, TextValue val3 = {},
                                          TextValue val4 = {}, TextValue val5 = {});
    // As getLocalizedString with up to five values from the list, but "Localization disabled"
    // while the switch is off.
    std::string GetLocalizedValue(std::string_view key,
                                  std::span<const std::string> vars = {}) const;
    // Resolves one pluralization suffix; failures are logged and give "".
    static std::string ParsePluralization(std::string_view suffix, std::span<const TextValue> vars);

    // The device language in the table's numbering.
    static Languages SystemLanguage();

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;

private:
    static const std::string& Column(const LocalizedData& entry, Languages language);
    // The table's file under the content folder, as messages name it.
    static std::string TableFile();
    // Leaves out entries without a key (logged); the rest is kept.
    static void KeepUsableEntries(AllLocalizedData& table);
    // Logs once when the English column, every column's fallback, is missing or has gaps.
    void ReportMissingEnglish() const;
};

}  // namespace parapet
