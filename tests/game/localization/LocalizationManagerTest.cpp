/*
 * Runs LocalizationManager on small tables held in memory and checks the texts it gives back. A
 * table is put in the asset database first, MakeManager then creates a manager that reads it on
 * activation, and lookups work on the messages it loaded. The cases go from language choice and
 * English fallback, through placeholders and plural suffixes, to the manager's lifetime and tables
 * that yield no entries. The static Instance and the captured log carry over from step to step, so
 * some tests clear the log or destroy a manager before going on. Two tests without the fixture
 * cover language names and LocalizationItem.
 */
#include "game/localization/LocalizationManager.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "game/localization/Languages.h"
#include "game/localization/LocalizationItem.h"
#include "tests/game/localization/LocalizationTestSupport.h"

namespace parapet {
namespace {

// The gaps matter to the expectations: OnlyEnglish has an empty Chinese text, Count and Twice have
// no Chinese member, and Dup occurs twice with Chinese in its first entry alone. Filling one of
// them in changes what the fallback cases return.
constexpr std::string_view kTable = R"({
  "languages": [
    {"Key": "Play", "text_en": "Play", "text_zh": "开始", "text_fr": "Jouer", "text_ru": "Играть"},
    {"Key": "OnlyEnglish", "text_en": "English only", "text_zh": ""},
    {"Key": "Count", "text_en": "{1} of {2}"},
    {"Key": "Twice", "text_en": "{1}+{1}={2}"},
    {"Key": "Dup", "text_en": "first", "text_zh": "第一"},
    {"Key": "Dup", "text_en": "second"}
  ]
})";

class LocalizationManagerTest : public test::LocalizationFixture {
protected:
    // Has to happen before MakeManager, since the manager reads the table as it becomes active.
    LocalizationManagerTest() { UseTable(kTable); }
};

// One manager serves all rows, so a reload must also undo the previous row: French, after three
// Chinese names and a Chinese locale, has to bring the language and the texts back to English.
TEST_F(LocalizationManagerTest, OnlyAChineseDeviceWithLocalizationOnGetsChinese) {
    struct Case {
        const char* device;
        bool enabled;
        const char* language;
        const char* play;
        const char* onlyEnglish;
    };
    const Case cases[] = {
        {"Chinese", true, "chinese", "开始", "English only"},
        {"ChineseSimplified", true, "chinese", "开始", "English only"},
        {"ChineseTraditional", true, "chinese", "开始", "English only"},
        {"zh_TW.UTF-8", true, "chinese", "开始", "English only"},
        {"French", true, "english", "Play", "English only"},  // never picked by itself
        {"Russian", true, "english", "Play", "English only"},
        {"Chinese", false, "english", "Play", "English only"},
        {"Klingon", true, "english", "Play", "English only"},
    };
    LocalizationManager* m = MakeManager(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.device) + (c.enabled ? " on" : " off"));
        // LoadLocalizedText picks the language from the device and the switch, so both are set
        // before the call. MakeManager left the device at "English".
        engine().platform().ForceLanguage(c.device);
        m->enableLocalization = c.enabled;
        m->LoadLocalizedText();
        EXPECT_EQ(m->currentLanguage, c.language);
        EXPECT_EQ(m->getLocalizedMessage("Play"), c.play);
        EXPECT_EQ(m->getLocalizedMessage("OnlyEnglish"), c.onlyEnglish);
    }
    // The log is not cleared in this test, so this covers the manager's creation and all the
    // reloads. An unrecognised device name such as "Klingon" is therefore no error.
    EXPECT_EQ(log.ErrorCount(), 0);
}

// setupLocalization takes the language directly and bypasses the device check, which is how French
// and Russian become reachable here although a French or Russian device gets English.
TEST_F(LocalizationManagerTest, EachLanguageReadsItsColumnAndFallsBackToEnglish) {
    struct Case {
        Languages language;
        const char* play;
    };
    const Case cases[] = {
        {Languages::French, "Jouer"}, {Languages::Russian, "Играть"},
        {Languages::Chinese, "开始"}, {Languages::ChineseTraditional, "开始"},
        {Languages::German, "Play"},  // no German text: English
        {Languages::Dutch, "Play"},   // no Dutch column at all
        {Languages::Unknown, "Play"},
    };
    LocalizationManager* m = MakeManager(true);
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.language));
        m->setupLocalization(c.language);
        EXPECT_EQ(m->getLocalizedMessage("Play"), c.play);
        // defaultValue keeps the English text whichever column was chosen.
        EXPECT_EQ(m->localizedMessages.at("Play").defaultValue, "Play");
    }
}

TEST_F(LocalizationManagerTest, LaterDuplicateKeyWinsAndUnknownKeysComeBackUnchanged) {
    LocalizationManager* m = MakeManager(true, "Chinese");
    // The later entry replaces the earlier one whole; the two are not merged. Otherwise the first
    // entry's Chinese text would show up here.
    EXPECT_EQ(m->getLocalizedMessage("Dup"), "second");  // its empty Chinese text falls back
    // An unknown key skips placeholder filling too: "{1}" stays although "x" was passed.
    EXPECT_EQ(m->getLocalizedMessage("No such {1}", "x"), "No such {1}");
    EXPECT_EQ(LocalizationManager::getLocalizedString("No such"), "No such");
}

// Each value replaces all copies of its placeholder, {1} before {2}. For "Count" with "{2}" and
// "5" the text goes from "{1} of {2}" to "{2} of {2}" to "5 of 5". A value of "{1}" is not filled
// again, so it cannot loop.
TEST_F(LocalizationManagerTest, PlaceholdersAreFilledInOrderByPlainReplacement) {
    LocalizationManager* m = MakeManager(true);
    struct Case {
        const char* key;
        // An unset value leaves its placeholder standing in the text.
        TextValue v1, v2;
        const char* expected;
    };
    const Case cases[] = {
        {"Count", "3", "5", "3 of 5"},
        {"Count", "3", {}, "3 of {2}"},
        {"Count", {}, "5", "{1} of 5"},
        {"Count", "{2}", "5", "5 of 5"},  // the first value's "{2}" is filled by the second
        {"Count", "{1}", {}, "{1} of {2}"},
        {"Twice", "2", "4", "2+2=4"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(m->getLocalizedMessage(c.key, c.v1, c.v2), c.expected);
        EXPECT_EQ(LocalizationManager::getLocalizedString(c.key, c.v1, c.v2), c.expected);
    }
}

// With the switch off, GetLocalizedValue answers with a fixed text before the key matters, so
// known and unknown keys look alike. The static getLocalizedString does not consult the switch.
TEST_F(LocalizationManagerTest, GetLocalizedValueIsGatedTakesAListAndIgnoresExtraValues) {
    LocalizationManager* m = MakeManager(false);
    EXPECT_EQ(m->GetLocalizedValue("Play"), "Localization disabled");
    EXPECT_EQ(m->GetLocalizedValue("No such"), "Localization disabled");
    EXPECT_EQ(LocalizationManager::getLocalizedString("Play"), "Play");

    // The switch is read on each call and the table was loaded even while it was off, so no reload
    // is needed here.
    m->enableLocalization = true;
    const std::vector<std::string> one = {"7"};
    // More values than "Count" has placeholders: the result is the same as with the first two
    // alone.
    const std::vector<std::string> six = {"1", "2", "3", "4", "5", "{6}"};
    EXPECT_EQ(m->GetLocalizedValue("Count", one), "7 of {2}");
    EXPECT_EQ(m->GetLocalizedValue("Count", six), "1 of 2");
    EXPECT_EQ(m->GetLocalizedValue("Count"), "{1} of {2}");
}

// A suffix has three parts split by semicolons: a zero-based index into the values, a
// comma-separated list of options, and the text used when no option matches. An option is a number
// or an inclusive range, then "=" and its text; a leading "*" compares the last digit instead of
// the whole number. So "*2-4" takes 23 and 12 but not 25, and 21 matches "*1".
TEST_F(LocalizationManagerTest, PluralizationSuffixes) {
    struct Case {
        const char* suffix;
        std::vector<TextValue> vars;
        const char* expected;
        const char* error;  // the logged line, or nullptr
    };
    // Spaces around numbers are accepted, while those in an option's text are kept, hence "one "
    // with its blank. A malformed option that is reached fails the whole suffix instead of falling
    // through to the default: "1=a,broken" gives "a" for 1 but an error for 2. A wrong number of
    // parts has its own message with the count, and "[]" counts as one part.
    const Case cases[] = {
        {"[0;1=apple,2-4=apples;apples]", {"3"}, "apples", nullptr},
        {"[0;*1=day,*2-4=days;days]", {"21"}, "day", nullptr},
        {"[0;1=apple;apples]", {"1"}, "apple", nullptr},
        {"[0;1=apple;apples]", {"0"}, "apples", nullptr},
        {"[0;*2-4=x;y]", {"23"}, "x", nullptr},
        {"[0;*2-4=x;y]", {"25"}, "y", nullptr},
        {"[0;*2-4=x;y]", {"12"}, "x", nullptr},
        {"[0;*1=x;y]", {"-11"}, "y", nullptr},  // -11 mod 10 is -1
        {"[1;1=one;many]", {"9", "1"}, "one", nullptr},
        {"[0; 1=one ,2-3=few;many]", {" 1 "}, "one ", nullptr},
        {"[0;1=a,broken;b]", {"1"}, "a", nullptr},  // options after a match are not read
        {"[0;1=apple;apples]", {"x"}, "", "Failed to parse suffix!"},
        {"[0;1=apple;apples]", {"1.5"}, "", "Failed to parse suffix!"},
        {"[0;1=apple;apples]", {std::nullopt}, "", "Failed to parse suffix!"},
        {"[1;1=apple;apples]", {"1"}, "", "Failed to parse suffix!"},
        {"[-1;1=apple;apples]", {"1"}, "", "Failed to parse suffix!"},
        {"[x;1=apple;apples]", {"1"}, "", "Failed to parse suffix!"},
        {"[0;1=a,broken;b]", {"2"}, "", "Failed to parse suffix!"},
        {"[0;1=a=b;c]", {"1"}, "", "Failed to parse suffix!"},
        {"[0;1-2-3=a;b]", {"1"}, "", "Failed to parse suffix!"},
        {"[0;=a;b]", {"1"}, "", "Failed to parse suffix!"},
        {"[0;;b]", {"1"}, "", "Failed to parse suffix!"},
        {"[0;1=a;b;c]", {"1"}, "", "Failed to parse suffix! suffix lenght: 4"},
        {"[0;1=a]", {"1"}, "", "Failed to parse suffix! suffix lenght: 2"},
        {"[]", {"1"}, "", "Failed to parse suffix! suffix lenght: 1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.suffix);
        // Makes the line count below belong to this case alone.
        log.Clear();
        EXPECT_EQ(LocalizationManager::ParsePluralization(c.suffix, c.vars), c.expected);
        if (c.error) {
            // An ASSERT, because the next lines index the first log entry and must not run on an
            // empty list.
            ASSERT_EQ(log.Lines().size(), 1u);
            EXPECT_EQ(log.Lines()[0].text, c.error);
            EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
        } else {
            EXPECT_TRUE(log.Lines().empty());
        }
    }
}

TEST_F(LocalizationManagerTest, OneManagerForTheRunThatOutlivesSceneLoads) {
    LocalizationManager* first = MakeManager(true);
    LocalizationManager* second = MakeManager(true);
    EXPECT_EQ(LocalizationManager::Instance, first);
    // A Ref turns false once its object is destroyed; the raw pointer would dangle after the Step
    // below.
    Ref<LocalizationManager> secondRef(second);
    Step();
    EXPECT_FALSE(secondRef);  // destroyed at the end of the frame
    // The new scene holds no objects, so a manager found afterwards can only be the one carried
    // over.
    ASSERT_TRUE(LoadScene(R"({"objects": []})", "Other"));
    Step();
    ASSERT_EQ(LocalizationManager::Instance, first);
    EXPECT_EQ(LocalizationManager::getLocalizedString("Play"), "Play");
    // Destruction is deferred, so Instance is checked after the next Step.
    Object::Destroy(&first->gameObject());
    Step();
    EXPECT_EQ(LocalizationManager::Instance, nullptr);
    EXPECT_EQ(LocalizationManager::getLocalizedString("Play"), "Play");  // no manager: the key
}

// A table that cannot be used leaves every lookup showing its key, and says why with its name.
TEST_F(LocalizationManagerTest, UnusableTablesShowKeysAndNameTheFile) {
    struct Case {
        const char* label;
        const char* json;
    };
    // The first two texts fail while the JSON is read, 1e400 being above the largest double of
    // about 1.8e308. The others are well-formed JSON in which no entry with a string Key can be
    // found.
    const Case cases[] = {
        {"not JSON", R"({"languages": [ {"Key": "Play", "text_en": "Play"} )"},
        {"a number beyond a double", R"({"languages": [{"Key": "Play", "text_en": 1e400}]})"},
        {"the only Key is a number", R"({"languages": [{"Key": 5, "text_en": "Play"}]})"},
        {"languages is an object", R"({"languages": {"Key": "Play"}})"},
        {"entry is a string", R"({"languages": ["Play"]})"},
        {"root is an array", R"([{"Key": "Play", "text_en": "Play"}])"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        UseTable(c.json);
        log.Clear();
        LocalizationManager* m = MakeManager(true, "Chinese");
        EXPECT_TRUE(m->localizedMessages.empty());
        EXPECT_TRUE(m->alllocalizedData.languages.empty());
        // Although the device is Chinese, the language stays English when no table could be used.
        EXPECT_EQ(m->currentLanguage, "english");
        EXPECT_EQ(LocalizationManager::getLocalizedString("Play", "x"), "Play");
        EXPECT_GE(log.ErrorCount(), 1);
        for (const LogCapture::Line& line : log.Lines())
            EXPECT_NE(line.text.find("Localization/Localization"), std::string::npos) << line.text;
        // The next pass needs this one gone: while an Instance lives, a new manager counts as a
        // duplicate and is destroyed.
        Object::Destroy(&m->gameObject());
        Step();
    }
}

// A missing table is said once, naming the file; every label then shows its key.
TEST_F(LocalizationManagerTest, AMissingTableShowsKeysAndIsLoggedOnce) {
    UseNoTable();
    LocalizationManager* m = MakeManager(true, "Chinese");
    EXPECT_EQ(m->currentLanguage, "english");
    EXPECT_TRUE(m->localizedMessages.empty());
    // The switch is on, so the key comes back and not the text for disabled localization.
    EXPECT_EQ(m->GetLocalizedValue("Play"), "Play");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.ErrorCount(), 1);
    EXPECT_TRUE(
        log.Contains("content/Resources/Localization/Localization.json: the localization "
                     "table is missing"));
    // The copy a reloaded scene brings is destroyed unused and says nothing more.
    MakeManager(true, "Chinese");
    Step();
    EXPECT_EQ(log.Lines().size(), 1u);
}

// Names match whatever their case, and locales match with or without region and encoding. Anything
// else, the empty name included, gives Unknown and no failure.
TEST(LanguagesTest, NamesAndLocalesMapToTheDeviceNumbering) {
    struct Case {
        const char* name;
        Languages expected;
    };
    const Case cases[] = {
        {"English", Languages::English},
        {"chinese", Languages::Chinese},
        {"ChineseTraditional", Languages::ChineseTraditional},
        {"Hungarian", Languages::Hugarian},
        {"Hugarian", Languages::Hungarian},
        {"zh_CN.UTF-8", Languages::Chinese},
        {"fr", Languages::French},
        {"Klingon", Languages::Unknown},
        {"", Languages::Unknown},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(LanguageFromName(c.name), c.expected);
    }
    // Pins the numbers behind the enumerators, so an insertion or reordering that shifts them
    // fails here.
    EXPECT_EQ(static_cast<int>(Languages::ChineseSimplified), 40);
    EXPECT_EQ(static_cast<int>(Languages::Hindi), 43);
}

TEST(LocalizationItemTest, LooksUpByLanguageIgnoringCase) {
    // "chinese" and "CHINESE" are equal under this lookup, so list order decides and "x" is never
    // returned.
    LocalizationItem item("1", "Play",
                          {{"English", "Play"}, {"chinese", "开始"}, {"CHINESE", "x"}});
    EXPECT_EQ(item["ENGLISH"], "Play");
    EXPECT_EQ(item["Chinese"], "开始");  // the first match
    EXPECT_EQ(item["French"], "Localized text not found");
    // An item built without texts answers with the same fixed message as a missing language.
    EXPECT_EQ(LocalizationItem("2", "Empty")["English"], "Localized text not found");
}

}  // namespace
}  // namespace parapet
