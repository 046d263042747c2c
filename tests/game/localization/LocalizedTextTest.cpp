/*
 * Checks the components that put localized text on labels, and then the table the game ships. A
 * key is looked up through the live manager and values fill its placeholders; OsselLocalizedText
 * next resolves the bracketed suffixes, and the case change comes last, before the label is
 * written. LocalizedText leaves suffixes alone and writes only while localization is on.
 * LocalizedTextTest installs its own table before a manager exists, whereas ShippedTableTest
 * installs none and so reads the shipped one.
 */
#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

#include "game/localization/LocalizedText.h"
#include "game/localization/OsselLocalizedText.h"
#include "tests/game/localization/LocalizationTestSupport.h"

namespace parapet {
namespace {

// This is a raw string, so the \n in "Broken" reaches the JSON reader as an escape and becomes a
// real line break in the loaded text.
constexpr std::string_view kTable = R"({
  "languages": [
    {"Key": "Lives", "text_en": "You have {1} [0;1=life,2-9=lives;lives]", "text_zh": "你有 {1} 条命"},
    {"Key": "Stars", "text_en": "[0;1=star;stars] and [0;1=star;stars]"},
    {"Key": "Two", "text_en": "{1} [0;1=apple;apples], {2} [1;1=pear;pears]"},
    {"Key": "BadIndex", "text_en": "a [5;1=x;y] b"},
    {"Key": "FourParts", "text_en": "a [0;1=x;y;z] b"},
    {"Key": "Plain", "text_en": "Just {1} text"},
    {"Key": "Echo", "text_en": "{1}"},
    {"Key": "Broken", "text_en": "[0;1=x\n;y]"},
    {"Key": "Word", "text_en": "Level up", "text_zh": "升级"},
    {"Key": "Levels", "text_en": "[0;1=level;levels] up"}
  ]
})";

class LocalizedTextTest : public test::LocalizationFixture {
protected:
    LocalizedTextTest() { UseTable(kTable); }

    // A label object; the component under test is added by the caller before activation.
    GameObject* LabelObject(bool plain, bool rich) {
        GameObject* go = Create("Label");
        // Kept inactive so that the caller can set the key and options before the component starts
        // and reads them.
        go->SetActive(false);
        if (plain) go->AddComponent<test::FakeLabel>();
        if (rich) go->AddComponent<test::FakeRichLabel>();
        return go;
    }
    // Only for objects made with plain set; the label is taken to exist. Rich needs the rich flag
    // in the same way.
    static std::string Plain(GameObject* go) { return go->GetComponent<test::FakeLabel>()->text; }
    static std::string Rich(GameObject* go) {
        return go->GetComponent<test::FakeRichLabel>()->text;
    }
};

// Placeholders are filled before suffixes are searched for, so inserted text can itself form a
// suffix. In "Echo" the value "[1;1=one;many]" becomes the whole text, its index 1 picks the
// second value, "3", and that gives "many". In "Lives", 12 lies outside 2-9 and takes the default
// "lives".
TEST_F(LocalizedTextTest, ValuesThenSuffixesAreResolved) {
    MakeManager(true);
    struct Case {
        const char* key;
        TextValue v1, v2;
        const char* expected;
    };
    const Case cases[] = {
        {"Lives", "1", {}, "You have 1 life"},
        {"Lives", "5", {}, "You have 5 lives"},
        {"Lives", "12", {}, "You have 12 lives"},
        {"Stars", "1", {}, "star and star"},  // both copies of one suffix
        {"Two", "1", "3", "1 apple, 3 pears"},
        {"Plain", "plain", {}, "Just plain text"},
        {"Echo", "[1;1=one;many]", "3", "many"},  // a value's brackets count as a suffix
        {"Broken", "1", {}, "[0;1=x\n;y]"},       // a suffix does not cross a line break
        {"No such key", "1", {}, "No such key"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(OsselLocalizedText::GetLocalizedValue(c.key, c.v1, c.v2), c.expected);
    }
    // Neither the unknown key nor the bracket run broken by a line break counts as an error.
    EXPECT_EQ(log.ErrorCount(), 0);
}

// A failed suffix is replaced by nothing and the text around it stays, so "a [5;1=x;y] b" keeps
// both blanks and becomes "a  b".
TEST_F(LocalizedTextTest, AFailedSuffixIsLoggedAndRemoved) {
    MakeManager(true);
    struct Case {
        const char* key;
        TextValue v1;
        const char* expected;
        // The wording for a wrong part count differs from the one
        // LocalizationManager::ParsePluralization logs, and both are compared exactly, so the two
        // messages cannot be merged without changing a test.
        const char* error;
    };
    const Case cases[] = {
        {"BadIndex", "1", "a  b", "Failed to parse suffix!"},  // five values: index 5 is out
        {"FourParts", "1", "a  b", "Failed to parse suffix! Suffix length: 4"},
        {"Lives", {}, "You have {1} ", "Failed to parse suffix!"},  // no value to count
        {"Lives", "lots", "You have lots ", "Failed to parse suffix!"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.key);
        log.Clear();
        EXPECT_EQ(OsselLocalizedText::GetLocalizedValue(c.key, c.v1), c.expected);
        ASSERT_EQ(log.Lines().size(), 1u);
        EXPECT_EQ(log.Lines()[0].text, c.error);
    }
}

// A run starts at an opening bracket and ends at the next closing one, so "[[x]]" yields "[[x]"
// and leaves the last bracket over. A line break abandons the run, and the search picks up again
// at a later opening bracket.
TEST_F(LocalizedTextTest, FindsTheShortestBracketRunsLeftToRight) {
    using V = std::vector<std::string>;
    EXPECT_EQ(OsselLocalizedText::FindSuffixes("a [x] b [y]"), (V{"[x]", "[y]"}));
    EXPECT_EQ(OsselLocalizedText::FindSuffixes("[[x]]"), (V{"[[x]"}));
    EXPECT_EQ(OsselLocalizedText::FindSuffixes("[a\n[b]"), (V{"[b]"}));
    EXPECT_EQ(OsselLocalizedText::FindSuffixes("no ] brackets ["), V{});
    // The same runs as the pattern it stands for.
    const std::regex pattern(std::string(OsselLocalizedText::REGEX));
    // Puts nested brackets, a stray closing bracket, a run cut by a line break and an empty pair
    // into one text.
    const std::string sample = "x [0;1=a;b] [ [c] ]\n[d\n] [] [e]";
    V expected;
    // The iterator gives non-overlapping matches from left to right, the order FindSuffixes has to
    // follow. It refers to the pattern and the sample without copying them, so both must be named
    // objects that outlive the loop.
    for (auto it = std::sregex_iterator(sample.begin(), sample.end(), pattern);
         it != std::sregex_iterator(); ++it)
        expected.push_back(it->str());
    EXPECT_EQ(OsselLocalizedText::FindSuffixes(sample), expected);
}

// When an object has both kinds of label, the rich one is written and the plain one keeps
// "authored". With updateSelfOnStart off, the component still initialises but writes no text.
TEST_F(LocalizedTextTest, OsselLabelIsFilledOnStartInTheRightLabelAndCase) {
    MakeManager(false);  // its lookup does not consult the switch
    struct Case {
        bool plain, rich;
        TextTransformation transformation;
        bool updateSelfOnStart;
        // nullptr marks a label the object does not have, whose text must not be asked for.
        const char* plainText;
        const char* richText;
    };
    const Case cases[] = {
        {true, false, TextTransformation::AsIs, true, "Level up", nullptr},
        {true, false, TextTransformation::ToUpper, true, "LEVEL UP", nullptr},
        {true, false, TextTransformation::ToLower, true, "level up", nullptr},
        {true, true, TextTransformation::AsIs, true, "authored", "Level up"},
        {false, true, TextTransformation::ToUpper, true, nullptr, "LEVEL UP"},
        {true, false, TextTransformation::AsIs, false, "authored", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.plain << c.rich << static_cast<int>(c.transformation)
                                        << c.updateSelfOnStart);
        GameObject* go = LabelObject(c.plain, c.rich);
        auto* text = go->AddComponent<OsselLocalizedText>();
        text->key = "Word";
        text->textTransformation = c.transformation;
        text->updateSelfOnStart = c.updateSelfOnStart;
        // Activation comes after the fields are set, and the Step then runs the start that reads
        // them.
        go->SetActive(true);
        Step();
        EXPECT_TRUE(text->init);
        EXPECT_EQ(text->isRichText, c.rich);
        if (c.plainText) {
            EXPECT_EQ(Plain(go), c.plainText);
        }
        if (c.richText) {
            EXPECT_EQ(Rich(go), c.richText);
        }
    }
    // Refreshing with a value resolves the suffix for it, then changes the case.
    GameObject* go = LabelObject(true, true);
    // This object is never activated, so the choice of the rich label, made at start, has not
    // happened. The value "2" misses option 1 and takes the default "levels".
    auto* text = go->AddComponent<OsselLocalizedText>();
    text->key = "Levels";
    text->textTransformation = TextTransformation::ToUpper;
    text->UpdateText("2");  // before it started: the plain label
    EXPECT_EQ(Plain(go), "LEVELS UP");
    EXPECT_EQ(Rich(go), "authored");
}

// Both the start and UpdateText respect the switch: while it is off, the authored text survives.
TEST_F(LocalizedTextTest, LocalizedTextOnlyWritesWhileLocalizationIsOn) {
    LocalizationManager* m = MakeManager(false, "Chinese");
    GameObject* go = LabelObject(true, false);
    auto* text = go->AddComponent<LocalizedText>();
    text->key = "Plain";
    go->SetActive(true);
    Step();
    EXPECT_EQ(Plain(go), "authored");
    text->UpdateText("x");
    EXPECT_EQ(Plain(go), "authored");

    // Taken into account by the next UpdateText; the component need not be restarted.
    m->enableLocalization = true;
    text->textTransformation = TextTransformation::ToUpper;
    text->UpdateText("x");
    // "Plain" has no Chinese text, so English is used, and the case change applies to the inserted
    // value as well.
    EXPECT_EQ(Plain(go), "JUST X TEXT");
    text->key = "Levels";
    // With suffixes left unresolved, the case change runs over the bracketed text too.
    text->UpdateText(std::vector<std::string>{});
    EXPECT_EQ(Plain(go), "[0;1=LEVEL;LEVELS] UP");  // no suffixes here

    Object::Destroy(&m->gameObject());
    Step();
    text->UpdateText("y");  // no manager: left alone
    EXPECT_EQ(Plain(go), "[0;1=LEVEL;LEVELS] UP");
}

// The start passes no values, so the placeholder stays visible until UpdateText supplies one.
TEST_F(LocalizedTextTest, LocalizedTextFillsOnStartWhenOn) {
    MakeManager(true, "Chinese");
    GameObject* go = LabelObject(true, false);
    go->AddComponent<LocalizedText>()->key = "Lives";
    go->SetActive(true);
    Step();
    EXPECT_EQ(Plain(go), "你有 {1} 条命");
}

// The shipped table: every key the game shows, in English and Chinese, read without a complaint.
class ShippedTableTest : public test::LocalizationFixture {};

// Collects a set, so a translation may reorder or repeat placeholders: "{1}+{1}={2}" gives just
// {1} and {2}. The digits stop at 5, matching the five values passed in the test below.
std::set<std::string> Placeholders(const std::string& text) {
    std::set<std::string> found;
    const std::regex pattern(R"(\{[1-5]\})");
    for (auto it = std::sregex_iterator(text.begin(), text.end(), pattern);
         it != std::sregex_iterator(); ++it)
        found.insert(it->str());
    return found;
}

TEST_F(ShippedTableTest, EveryEntryHasEnglishAndChineseWithTheSamePlaceholders) {
    LocalizationManager* m = MakeManager(true, "Chinese");
    // Counts lines of any level, so a warning about an unknown member or a gap in the English
    // column fails this too.
    EXPECT_EQ(log.Lines().size(), 0u);
    // Guards the loop below, which would pass without checking anything on an empty table.
    ASSERT_GT(m->alllocalizedData.languages.size(), 50u);
    std::set<std::string> keys;
    for (const LocalizedData& e : m->alllocalizedData.languages) {
        SCOPED_TRACE(e.Key);
        // insert reports false for a key already seen. The manager itself would let the later
        // entry win without an error.
        EXPECT_TRUE(keys.insert(e.Key).second) << "duplicate key";
        EXPECT_FALSE(e.text_en.empty());
        EXPECT_FALSE(e.text_zh.empty());
        EXPECT_EQ(Placeholders(e.text_en), Placeholders(e.text_zh));
        // Every suffix resolves for a count of 1 and of 3 in each slot.
        for (const char* n : {"1", "3"}) {
            // Ties an error to the entry and count being tried.
            log.Clear();
            const std::string en = OsselLocalizedText::GetLocalizedValue(e.Key, n, n, n, n, n);
            EXPECT_EQ(log.ErrorCount(), 0) << en;
        }
    }
    // The keys the game's code asks for by name.
    for (const char* key : {"Level", "Speed", "DAMAGE", "CRIT", "MAX", "current", "EXP"})
        EXPECT_TRUE(keys.count(key)) << key;
    EXPECT_EQ(OsselLocalizedText::GetLocalizedValue("Level"), "关卡");
}

// Compares whole sentences, so rewording these entries in the shipped table means changing this
// test as well.
TEST_F(ShippedTableTest, EnglishReadsNaturallyWithCounts) {
    MakeManager(true, "English");
    EXPECT_EQ(OsselLocalizedText::GetLocalizedValue("StarsEarned", "1"), "1 star earned");
    EXPECT_EQ(OsselLocalizedText::GetLocalizedValue("StarsEarned", "3"), "3 stars earned");
    EXPECT_EQ(OsselLocalizedText::GetLocalizedValue("LevelStart", "7"), "Level 7");
}

}  // namespace
}  // namespace parapet
