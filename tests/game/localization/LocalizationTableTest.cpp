#include <gtest/gtest.h>

#include <string>

#include "game/localization/LocalizationManager.h"
#include "tests/game/localization/LocalizationTestSupport.h"

namespace parapet {
namespace {

using LocalizationTableTest = test::LocalizationFixture;

// Members the table does not know are a translator's notes or a language still to come: the
// table is used, and each such member name is mentioned once.
TEST_F(LocalizationTableTest, UnknownMembersAreIgnoredWithOneWarningEach) {
    UseTable(R"({
      "comment": "texts of the battle",
      "languages": [
        {"Key": "Play", "text_en": "Play", "text_zh": "开始", "comment": "the big button"},
        {"Key": "Wave", "text_en": "Wave", "text_zh": "波次", "comment": "HUD", "text_nl": "Golf"},
        {"Key": "Coins", "text_en": "Coins", "text_nl": "Munten"}
      ]
    })");
    LocalizationManager* m = MakeManager(true, "Chinese");
    EXPECT_EQ(m->currentLanguage, "chinese");
    EXPECT_EQ(m->getLocalizedMessage("Play"), "开始");
    EXPECT_EQ(m->getLocalizedMessage("Wave"), "波次");
    EXPECT_EQ(m->getLocalizedMessage("Coins"), "Coins");
    EXPECT_EQ(log.ErrorCount(), 0);
    // Once per name, however many entries carry it.
    EXPECT_EQ(log.Count("unknown field 'comment' is ignored"), 1);
    EXPECT_EQ(log.Count("unknown field 'text_nl' is ignored"), 1);
    EXPECT_TRUE(log.Contains("Localization.json: table.languages[1]: unknown field 'text_nl'"));
    EXPECT_EQ(log.Lines().size(), 2u);
}

// A value of the wrong type costs that value (or an entry without a usable key) only.
TEST_F(LocalizationTableTest, MistypedValuesAreLoggedAndTheRestLoads) {
    UseTable(R"({"languages": [
        {"Key": 5, "text_en": "Lost"},
        {"Key": "Play", "text_en": "Play", "text_zh": ["开始"]},
        "Wave",
        {"Key": "Coins", "text_en": "Coins", "text_zh": "金币"}]})");
    LocalizationManager* m = MakeManager(true, "Chinese");
    EXPECT_EQ(m->getLocalizedMessage("Play"), "Play");  // its Chinese text was unusable
    EXPECT_EQ(m->getLocalizedMessage("Coins"), "金币");
    EXPECT_EQ(m->alllocalizedData.languages.size(), 2u);
    EXPECT_TRUE(log.Contains("table.languages[0]: field 'Key': expected a string"));
    EXPECT_TRUE(log.Contains("table.languages[1]: field 'text_zh': expected a string"));
    EXPECT_TRUE(log.Contains("table.languages[0]: no usable \"Key\"; entry left out"));
    EXPECT_TRUE(log.Contains("table.languages[2]: no usable \"Key\"; entry left out"));
}

// English is the fallback of every column: a table without it is said once, naming the file
// and the column.
TEST_F(LocalizationTableTest, AMissingEnglishColumnIsLoggedOnce) {
    UseTable(R"({"languages": [{"Key": "Play", "text_zh": "开始"}, {"Key": "Wave"}]})");
    LocalizationManager* m = MakeManager(true, "English");
    EXPECT_EQ(m->getLocalizedMessage("Play"), "");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_TRUE(
        log.Contains("Resources/Localization/Localization.json: the localization table "
                     "has no English column \"text_en\""));
    MakeManager(true, "English");  // a later scene's copy
    Step();
    EXPECT_EQ(log.Lines().size(), 1u);

    // Gaps in the column are a warning naming the first entry without it.
    log.Clear();
    Object::Destroy(&m->gameObject());
    Step();
    UseTable(R"({"languages": [{"Key": "Play", "text_en": "Play"}, {"Key": "Wave"},
        {"Key": "Coins", "text_en": ""}]})");
    MakeManager(true, "English");
    ASSERT_EQ(log.Lines().size(), 1u);
    EXPECT_EQ(log.Lines()[0].level, LogLevel::Warning);
    EXPECT_TRUE(log.Contains("2 entries have no English text \"text_en\" (the first is \"Wave\")"));
}

}  // namespace
}  // namespace parapet
