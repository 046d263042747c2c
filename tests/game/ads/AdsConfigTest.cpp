/*
 * Hands configuration texts to the ads manager and checks what it takes, what it keeps and what it
 * logs. A table of cases goes through the manager's named operations, each on a newly loaded
 * scene, and compares two settings and the log afterwards. The other tests call the manager
 * directly, to show that a bad text leaves earlier good settings in place and that damaged texts
 * do not crash the readers. Where a text sets nothing, the table expects the starting values,
 * false and 120.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/ads/AdsManager.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The configuration the platform may send: what each text does to the manager, and what a bad
// one says in the log (nothing of a bad text is taken).
struct ConfigCase {
    // Also becomes the end of the test's name, so it must be unique and made of letters and
    // digits.
    const char* name;
    const char* entry;  // setGameCustomData, setAutoShowInter or setAutoShowInterInterval
    const char* text;
    bool autoShow;
    float interval;
    const char* logged;  // an error fragment, or "" when none
};

// GoogleTest finds this by argument type and prints the case's name instead of its raw bytes.
void PrintTo(const ConfigCase& c, std::ostream* os) {
    *os << c.name;
}

// The fixture base is not a parameterized one, so the parameter interface is added beside it. That
// lets the plain tests below share the class; they must not call GetParam.
class AdsConfigTest : public test::EngineFixture, public ::testing::WithParamInterface<ConfigCase> {
protected:
    AdsManager* Manager() {
        // EXPECT, not ASSERT, because ASSERT cannot be used in a function that returns a value.
        EXPECT_TRUE(
            LoadScene(R"({"objects": [{"name": "Ads", "components": [{"type": "AdsManager"}]}]})"));
        return AdsManager::Instance;
    }
};

TEST_P(AdsConfigTest, TakesGoodTextAndNamesWhatIsWrongWithBadText) {
    const ConfigCase& c = GetParam();
    AdsManager* ads = Manager();
    ASSERT_NE(ads, nullptr);
    // Goes through the operation name rather than the method, so the lookup of each entry is
    // tested as well.
    ads->CallOperation(c.entry, OpArg{0.0f, c.text, true});
    EXPECT_EQ(ads->isAutoShowInterstitial, c.autoShow);
    // Exact comparison works because every interval in the table is a whole number that a float
    // holds exactly.
    EXPECT_EQ(ads->timeToShowInterstitial, c.interval);
    // The text is logged as it came, for bad input as well as good.
    EXPECT_TRUE(log.Contains(std::string(c.entry) + ":" + c.text));
    // With no fragment to look for, the case demands a log free of errors.
    if (*c.logged) {
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    } else {
        EXPECT_EQ(log.ErrorCount(), 0);
    }
}

// WrongKind pairs a bad flag with a usable interval of 10 and still expects 120, which shows that
// a text is taken whole or not at all. An interval of 2.5 is refused, not rounded, and 1e400 is
// beyond what a double can hold.
INSTANTIATE_TEST_SUITE_P(
    Texts, AdsConfigTest,
    ::testing::Values(
        ConfigCase{"AllSettings", "setGameCustomData",
                   R"({"auto_show_inter": true, "auto_show_inter_cd": 45, "level_show_ad": true})",
                   true, 45.0f, ""},
        ConfigCase{"SomeSettingsKeepTheRest", "setGameCustomData", R"({"auto_show_inter": true})",
                   true, 120.0f, ""},
        ConfigCase{"UnknownMembersAreLeftAlone", "setGameCustomData",
                   R"({"auto_show_inter_cd": 30, "network": "x"})", false, 30.0f, ""},
        ConfigCase{"NotJson", "setGameCustomData", "{auto_show_inter: yes", false, 120.0f,
                   "setGameCustomData: not valid JSON"},
        ConfigCase{"NotAnObject", "setGameCustomData", "[1, 2]", false, 120.0f,
                   "setGameCustomData: expected an object of ad settings"},
        ConfigCase{"WrongKind", "setGameCustomData",
                   R"({"auto_show_inter": "yes", "auto_show_inter_cd": 10})", false, 120.0f,
                   "setGameCustomData: field 'auto_show_inter': needs true or false"},
        ConfigCase{"NegativeInterval", "setGameCustomData", R"({"auto_show_inter_cd": -5})", false,
                   120.0f, "setGameCustomData: field 'auto_show_inter_cd': needs a whole number"},
        ConfigCase{"HugeNumber", "setGameCustomData", R"({"auto_show_inter_cd": 1e400})", false,
                   120.0f, "setGameCustomData: unusable JSON"},
        ConfigCase{"Flag", "setAutoShowInter", R"({"flag": true})", true, 120.0f, ""},
        ConfigCase{"FlagOfWrongKind", "setAutoShowInter", R"({"flag": 1})", false, 120.0f,
                   "setAutoShowInter: field 'flag': needs true or false"},
        ConfigCase{"Interval", "setAutoShowInterInterval", R"({"val": 90})", false, 90.0f, ""},
        ConfigCase{"IntervalWithAFraction", "setAutoShowInterInterval", R"({"val": 2.5})", false,
                   120.0f, "setAutoShowInterInterval: field 'val': needs a whole number"},
        ConfigCase{"EmptyText", "setAutoShowInterInterval", "", false, 120.0f,
                   "setAutoShowInterInterval: not valid JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(AdsConfigTest, KeepsTheLastGoodConfiguration) {
    AdsManager* ads = Manager();
    ads->setGameCustomData(R"({"auto_show_inter": true, "auto_show_inter_cd": 60,
                               "level_show_ad": true})");
    // Valid JSON, but a number where a flag belongs, so all three values of the first call must
    // remain.
    ads->setGameCustomData(R"({"level_show_ad": 3})");
    EXPECT_TRUE(ads->customParam.auto_show_inter);
    EXPECT_EQ(ads->customParam.auto_show_inter_cd, 60);
    EXPECT_TRUE(ads->customParam.level_show_ad);
    // The largest 64-bit value would be rounded on its way through a double, so an exact match
    // shows it is read as an integer.
    const auto big = AdsManager::ReadParamLong(R"({"val": 9223372036854775807})", "t", {});
    ASSERT_TRUE(big);
    EXPECT_EQ(big->val, INT64_MAX);
}

// Text cut, spliced and garbled from good configurations: every reader logs or takes it, and
// none crashes (the sanitizer build checks the rest).
TEST_F(AdsConfigTest, GarbledTextNeverCrashes) {
    const std::vector<std::string> seeds = {
        R"({"auto_show_inter": true, "auto_show_inter_cd": 45, "level_show_ad": false})",
        R"({"flag": false})", R"({"val": 120})", R"({"val": -1e308, "flag": [null, {}]})"};
    // A fixed seed gives the same 3000 texts on every run, so a failure can be repeated.
    std::mt19937 random(7);
    // Mostly characters JSON itself uses, so many edits land close to valid text, plus a control
    // byte and one that never occurs in UTF-8.
    const std::string bytes = "{}[]\":,0123456789.-+eE truefalsn\\u\x01\xff";
    for (int i = 0; i < 3000; ++i) {
        std::string text = seeds[random() % seeds.size()];
        // One to four edits. The loop stops once the text is empty, as the position below is taken
        // modulo its size.
        for (int edits = 1 + random() % 4; edits > 0 && !text.empty(); --edits) {
            const size_t at = random() % text.size();
            switch (random() % 3) {
                case 0:
                    // An erase running past the end just stops there: three characters asked for
                    // at the last position remove one.
                    text.erase(at, 1 + random() % 3);
                    break;
                case 1:
                    text.insert(at, 1, bytes[random() % bytes.size()]);
                    break;
                default:
                    text[at] = bytes[random() % bytes.size()];
            }
        }
        // Every text goes to all three readers, so each also meets texts shaped for another. The
        // results are dropped, since either outcome is allowed.
        AdsManager::ReadParamData(text, "garbled", {});
        AdsManager::ReadParamBool(text, "garbled", {});
        AdsManager::ReadParamLong(text, "garbled", {});
    }
    // Getting this far is the result; a crash would have ended the run earlier.
    SUCCEED();
}

}  // namespace
}  // namespace parapet
