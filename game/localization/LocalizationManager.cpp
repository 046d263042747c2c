/*
 * Loads the localization table once for the run and answers text lookups from it. Awake settles
 * which manager is the Instance, and LoadLocalizedText then reads the table, drops entries without
 * a key and picks Chinese or English. From the kept entries setupLocalization builds a map from
 * key to message, which lookups search before filling in placeholders. Failures along the way are
 * logged and leave the map as it was, so an unknown key is shown as itself.
 */
#include "game/localization/LocalizationManager.h"

#include <array>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/Fields.h"
#include "engine/data/SceneLoader.h"
#include "engine/platform/Platform.h"
#include "engine/runtime/Engine.h"
#include "game/localization/PluralizationSuffix.h"
#include "game/localization/TextReplace.h"

namespace parapet {

namespace {

// Hands the table record to the engine's data reader, which fills fields by member name.
class TableReader final : public Component {
public:
    // Keeps a plain pointer without owning the table, so the table must outlive the reader.
    explicit TableReader(AllLocalizedData& target) : table(&target) {}
    void Reflect(Fields& f) override { table->Reflect(f); }

private:
    AllLocalizedData* table;
};

// Placeholders count from 1 and the array from 0, so the first value fills "{1}". If
// kTextValueCount grows, add the new ones here: a missing entry would compile as an empty string.
constexpr std::array<std::string_view, kTextValueCount> kPlaceholders = {"{1}", "{2}", "{3}", "{4}",
                                                                         "{5}"};

}  // namespace

// The first manager to wake becomes the Instance and survives scene changes. A later copy still
// reaches the load call, which returns early for it.
void LocalizationManager::Awake() {
    if (!Instance) Instance = this;
    if (Instance != this)
        Object::Destroy(&gameObject());  // one table for the run; this copy goes at frame end
    else
        SceneManager::DontDestroyOnLoad(&gameObject());
    LoadLocalizedText();
}

void LocalizationManager::OnDestroy() {
    // The test matters when a surplus copy is destroyed: it must not clear the pointer to the
    // manager in use.
    if (Instance == this) Instance = nullptr;
}

void LocalizationManager::Reflect(Fields& f) {
    f("enableLocalization", enableLocalization);
}

Languages LocalizationManager::SystemLanguage() {
    return LanguageFromName(Engine::Current().platform().SystemLanguage());
}

void LocalizationManager::LoadLocalizedText() {
    // A copy made by a later scene is destroyed at once and its table never used: only the
    // run's manager reads and reports, so each problem of the table is logged once a run.
    if (Instance && Instance != this) return;
    std::shared_ptr<TextAsset> table = Resources::LoadText(kTableName);
    if (!table) {
        Log::Error(TableFile(), ": the localization table is missing; texts show their keys");
        return;
    }

    // Read into a local first, so a failed or empty read leaves the table held by the manager
    // untouched.
    AllLocalizedData read;
    TableReader reader(read);
    // Translators add members of their own (a "comment", a new language column): those are
    // ignored with a warning. Values of the wrong type are logged and left empty.
    const SceneLoader::FieldsRead result = SceneLoader::ReadFields(
        table->text, TableFile(), reader, "table", SceneLoader::UnknownMembers::Warn);
    if (!result.readable) {
        Log::Error(TableFile(), ": the localization table could not be read; texts show their ",
                   "keys");
        return;
    }
    // Runs before the empty test, so a table whose entries all lack a key is reported as empty
    // too.
    KeepUsableEntries(read);
    if (read.languages.empty()) {
        Log::Error(TableFile(), ": the localization table has no entries under \"languages\"; ",
                   "texts show their keys");
        return;
    }
    // The report on the next line reads the member, so the move has to come first.
    alllocalizedData = std::move(read);
    ReportMissingEnglish();

    // The device language only decides between Chinese and English. A French device gets English
    // even though the table has a French column, and so does every device when localization is
    // disabled.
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

std::string LocalizationManager::TableFile() {
    return Engine::Current().assets().Path("Resources/" + std::string(kTableName) + ".json");
}

// Keeps the order of the remaining entries. The logged index is the position in the table as read,
// not in the shortened list.
void LocalizationManager::KeepUsableEntries(AllLocalizedData& table) {
    std::vector<LocalizedData> kept;
    kept.reserve(table.languages.size());
    for (size_t i = 0; i < table.languages.size(); ++i) {
        if (table.languages[i].Key.empty()) {
            Log::Error(TableFile(), ": table.languages[", i,
                       "]: no usable \"Key\"; entry left out");
            continue;
        }
        kept.push_back(std::move(table.languages[i]));
    }
    table.languages = std::move(kept);
}

// Logs one summary instead of a line per entry: an error if no entry has English, a warning with
// the count and first key if only some lack it.
void LocalizationManager::ReportMissingEnglish() const {
    // English is every column's fallback: without it a label is blank wherever its language
    // has no text.
    size_t missing = 0;
    const LocalizedData* first = nullptr;
    for (const LocalizedData& entry : alllocalizedData.languages) {
        if (!entry.text_en.empty()) continue;
        ++missing;
        if (!first) first = &entry;
    }
    // An empty table would also satisfy this, as zero equals zero, but loading returns before the
    // report in that case.
    if (missing == alllocalizedData.languages.size()) {
        Log::Error(TableFile(), ": the localization table has no English column \"text_en\"; ",
                   "labels without a text in their language stay blank");
    } else if (missing > 0) {
        Log::Warning(TableFile(), ": ", missing, " entries have no English text \"text_en\" ",
                     "(the first is \"", first->Key, "\")");
    }
}

// Returns a reference into the entry, so it is valid only as long as the entry is. Languages
// without a column of their own get the English one.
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

// Builds a fresh map and then replaces the old one whole, so no key from an earlier language
// remains. An entry with "Play" in English and no Chinese text gets "Play" as its Chinese message.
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

// An unknown key comes back as the text itself. With "Wave {1} of {2}" and only a first value of
// "3", the result is "Wave 3 of {2}", because an absent value leaves its placeholder in place.
std::string LocalizationManager::getLocalizedMessage(std::string_view code, TextValue val1,
                                                     TextValue val2, TextValue val3, TextValue val4,
                                                     TextValue val5) const {
    const auto it = localizedMessages.find(code);
    if (it == localizedMessages.end()) return std::string(code);
    // A copy, so that filling placeholders does not alter the stored message for later calls.
    std::string text = it->second.message;
    const std::array<TextValue, kTextValueCount> values = {val1, val2, val3, val4, val5};
    // In order: a value that brings in "{2}" has it filled by the second value.
    for (size_t i = 0; i < values.size(); ++i)
        if (values[i]) ReplaceAll(text, kPlaceholders[i], *values[i]);
    return text;
}

// Can be called without a manager at hand; while there is no Instance it returns the key.
std::string LocalizationManager::getLocalizedString(std::string_view key, TextValue val1,
                                                    TextValue val2, TextValue val3, TextValue val4,
                                                    TextValue val5) {
    if (!Instance) return std::string(key);
    return Instance->getLocalizedMessage(key, val1, val2, val3, val4, val5);
}

// Passes at most five variables on and ignores the rest; with fewer, the remaining placeholders
// stay in the text. The enable flag is this object's own, but the text comes from the Instance.
std::string LocalizationManager::GetLocalizedValue(std::string_view key,
                                                   std::span<const std::string> vars) const {
    if (!enableLocalization) return "Localization disabled";
    std::array<TextValue, kTextValueCount> values;
    for (size_t i = 0; i < values.size() && i < vars.size(); ++i) values[i] = vars[i];
    return getLocalizedString(key, values[0], values[1], values[2], values[3], values[4]);
}

// Returns the resolved form, or an empty string after logging when the suffix has the wrong number
// of parts or is malformed.
std::string LocalizationManager::ParsePluralization(std::string_view suffix,
                                                    std::span<const TextValue> vars) {
    PluralizationSuffix::Result r = PluralizationSuffix::Resolve(suffix, vars);
    switch (r.outcome) {
        case PluralizationSuffix::Outcome::Resolved:
            // A member of a local is not moved by a plain return, so the move is spelled out to
            // avoid copying the string.
            return std::move(r.form);
        case PluralizationSuffix::Outcome::WrongPartCount:
            Log::Error("Failed to parse suffix! suffix lenght: ", r.partCount);
            return {};
        case PluralizationSuffix::Outcome::Malformed:
            // Leaves the switch for the general error below.
            break;
    }
    Log::Error("Failed to parse suffix!");
    return {};
}

}  // namespace parapet
