#include "game/localization/LocalizationManager.h"

#include <array>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Fields.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Platform.h"
#include "game/localization/PluralizationSuffix.h"
#include "game/localization/TextReplace.h"

namespace parapet {

namespace {

// Hands the table record to the engine's data reader, which fills fields by member name.
class TableReader final : public Component {
public:
    explicit TableReader(AllLocalizedData& target) : table(&target) {}
    void Reflect(Fields& f) override { table->Reflect(f); }

private:
    AllLocalizedData* table;
};

constexpr std::array<std::string_view, kTextValueCount> kPlaceholders = {"{1}", "{2}", "{3}", "{4}",
                                                                         "{5}"};

}  // namespace

void LocalizationManager::Awake() {
    if (!Instance) Instance = this;
    if (Instance != this)
        Object::Destroy(&gameObject());  // one table for the run; this copy goes at frame end
    else
        SceneManager::DontDestroyOnLoad(&gameObject());
    LoadLocalizedText();
}

void LocalizationManager::OnDestroy() {
    if (Instance == this) Instance = nullptr;
}

void LocalizationManager::Reflect(Fields& f) {
    f("enableLocalization", enableLocalization);
}

Languages LocalizationManager::SystemLanguage() {
    return LanguageFromName(Engine::Current().platform().SystemLanguage());
}

void LocalizationManager::LoadLocalizedText() {
    std::shared_ptr<TextAsset> table = Resources::LoadText(kTableName);
    if (!table) return;  // no table: every lookup shows its key

    AllLocalizedData read;
    TableReader reader(read);
    if (!SceneLoader::ApplyFields(table->text, kTableName, reader)) {
        // The reader has logged what is wrong and where. Half a table would mix keys and texts
        // on screen, so none of it is used.
        Log::Error(kTableName, ": the localization table could not be read; texts show their keys");
        return;
    }
    if (read.languages.empty()) {
        Log::Error(kTableName, ": the localization table has no entries under \"languages\"; ",
                   "texts show their keys");
        return;
    }
    alllocalizedData = std::move(read);

    const Languages device = SystemLanguage();
    if (enableLocalization &&
        (device == Languages::Chinese || device == Languages::ChineseSimplified ||
         device == Languages::ChineseTraditional)) {
        currentLanguage = "chinese";
        setupLocalization(Languages::Chinese);
    } else {
        currentLanguage = "english";
        setupLocalization(Languages::English);
    }
}

const std::string& LocalizationManager::Column(const LocalizedData& entry, Languages language) {
    switch (language) {
        case Languages::Arabic:
            return entry.text_ar;
        case Languages::Chinese:
        case Languages::ChineseSimplified:
        case Languages::ChineseTraditional:
            return entry.text_zh;
        case Languages::French:
            return entry.text_fr;
        case Languages::German:
            return entry.text_de;
        case Languages::Italian:
            return entry.text_it;
        case Languages::Japanese:
            return entry.text_ja;
        case Languages::Korean:
            return entry.text_ko;
        case Languages::Portuguese:
            return entry.text_pt;
        case Languages::Russian:
            return entry.text_ru;
        case Languages::Spanish:
            return entry.text_es;
        case Languages::Hindi:
            return entry.text_hi;
        default:
            return entry.text_en;
    }
}

void LocalizationManager::setupLocalization(Languages systemLanguage) {
    std::map<std::string, LocalizedMessages, std::less<>> messages;
    for (const LocalizedData& entry : alllocalizedData.languages) {
        LocalizedMessages& record = messages[entry.Key];  // a later entry overwrites
        record.defaultValue = entry.text_en;
        const std::string& text = Column(entry, systemLanguage);
        record.message = text.empty() ? entry.text_en : text;
    }
    localizedMessages = std::move(messages);
}

std::string LocalizationManager::getLocalizedMessage(std::string_view code, TextValue val1,
                                                     TextValue val2, TextValue val3, TextValue val4,
                                                     TextValue val5) const {
    const auto it = localizedMessages.find(code);
    if (it == localizedMessages.end()) return std::string(code);
    std::string text = it->second.message;
    const std::array<TextValue, kTextValueCount> values = {val1, val2, val3, val4, val5};
    // In order: a value that brings in "{2}" has it filled by the second value.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i]) ReplaceAll(text, kPlaceholders[i], *values[i]);
    return text;
}

std::string LocalizationManager::getLocalizedString(std::string_view key, TextValue val1,
                                                    TextValue val2, TextValue val3, TextValue val4,
                                                    TextValue val5) {
    if (!Instance) return std::string(key);
    return Instance->getLocalizedMessage(key, val1, val2, val3, val4, val5);
}

std::string LocalizationManager::GetLocalizedValue(std::string_view key,
                                                   std::span<const std::string> vars) const {
    if (!enableLocalization) return "Localization disabled";
    std::array<TextValue, kTextValueCount> values;
    for (size_t i = 0; i < values.size() && i < vars.size(); ++i) values[i] = vars[i];
    return getLocalizedString(key, values[0], values[1], values[2], values[3], values[4]);
}

std::string LocalizationManager::ParsePluralization(std::string_view suffix,
                                                    std::span<const TextValue> vars) {
    PluralizationSuffix::Result r = PluralizationSuffix::Resolve(suffix, vars);
    switch (r.outcome) {
        case PluralizationSuffix::Outcome::Resolved:
            return std::move(r.form);
        case PluralizationSuffix::Outcome::WrongPartCount:
            Log::Error("Failed to parse suffix! suffix lenght: ", r.partCount);
            return {};
        case PluralizationSuffix::Outcome::Malformed:
            break;
    }
    Log::Error("Failed to parse suffix!");
    return {};
}

}  // namespace parapet
