#include "engine/ui/LineBreaker.h"

#include <gtest/gtest.h>

namespace parapet {
namespace {

// Ten pixels a character, whatever its script.
int TenPerCharacter(const std::string& s) {
    int n = 0;
    for (unsigned char c : s)
        if ((c & 0xC0) != 0x80) ++n;
    return n * 10;
}

struct BreakCase {
    const char* name;
    const char* text;
    int width;
    const char* lines;
};

void PrintTo(const BreakCase& c, std::ostream* os) {
    *os << c.name;
}

class LineBreakerCases : public testing::TestWithParam<BreakCase> {};

TEST_P(LineBreakerCases, BreaksWhereTheScriptAllows) {
    const BreakCase& c = GetParam();
    EXPECT_EQ(LineBreaker::Break(c.text, c.width, TenPerCharacter), c.lines);
}

INSTANTIATE_TEST_SUITE_P(
    Texts, LineBreakerCases,
    testing::Values(
        BreakCase{"WordsAtSpaces", "the quick brown fox", 100, "the quick\nbrown fox"},
        BreakCase{"FitsOnOneLine", "short", 100, "short"},
        BreakCase{"ChineseBetweenAnyTwo", "敌人来了快射箭", 30, "敌人来\n了快射\n箭"},
        // A full stop would start the second line: the character before it comes along.
        BreakCase{"ClosingMarkKeepsItsCharacter", "你好世界。再见", 40, "你好世\n界。再见"},
        BreakCase{"CommaAndExclamation", "升级，射击！", 20, "升\n级，\n射\n击！"},
        // The opening bracket stays with what it opens, the closing one with what it closes.
        BreakCase{"BracketsStayWithTheirText", "他说「你好」", 30, "他说\n「你\n好」"},
        BreakCase{"ExistingLineEndsKept", "ab\ncd", 100, "ab\ncd"},
        BreakCase{"LongWordStandsAlone", "abcdefghijkl xy", 50, "abcdefghijkl\nxy"},
        BreakCase{"MixedScripts", "Wave 3 来了", 50, "Wave\n3 来了"}),
    [](const testing::TestParamInfo<BreakCase>& info) { return std::string(info.param.name); });

TEST(LineBreaker, BrokenUtf8NeitherCrashesNorLosesBytes) {
    const std::string text = "ab\xE4\xBD cd\xFF";
    std::string out = LineBreaker::Break(text, 20, TenPerCharacter);
    std::erase(out, '\n');
    std::string expected = text;
    std::erase(expected, ' ');
    std::erase(out, ' ');
    EXPECT_EQ(out, expected);
}

}  // namespace
}  // namespace parapet
