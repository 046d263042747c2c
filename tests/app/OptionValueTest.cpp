/*
 * Feeds tables of texts to the command-line option parsers and compares the optional each returns
 * with the expected value or with nothing. The tests share no state, and a failing row is named by
 * its text. The last test checks the wording of a warning instead of a parsed value.
 */
#include "app/OptionValue.h"

#include <gtest/gtest.h>

#include <string>

namespace parapet {
namespace {

// Values an option cannot use give nothing (the game then stops with exit code 2), instead of
// becoming a default or a run that never ends.
TEST(OptionValueTest, FramesAndSeedsAreWholeNumbersInRange) {
    struct Case {
        const char* text;
        std::optional<long long> expected;
    };
    // 2147483647 passes and 2147483648 does not, which pins the upper limit exactly. The
    // twenty-digit row does not fit a long long either, so overflow while parsing must also give
    // nothing. A leading plus is accepted, a leading space is not.
    const Case cases[] = {
        {"600", 600},
        {"0", 0},
        {"+5", 5},
        {"2147483647", 2147483647LL},
        {"-1", std::nullopt},
        {"1e12", std::nullopt},
        {"2147483648", std::nullopt},
        {"99999999999999999999", std::nullopt},
        {"12.5", std::nullopt},
        {"", std::nullopt},
        {" 5", std::nullopt},
        {"5x", std::nullopt},
        {"nan", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OptionValue::WholeNumber(c.text, 0, OptionValue::kMaxFrames), c.expected);
    }
}

TEST(OptionValueTest, SecondsAreFiniteAndNotNegative) {
    struct Case {
        const char* text;
        std::optional<double> expected;
    };
    // 1e300 is a finite double and still refused, so there is an upper limit besides the test for
    // finiteness.
    const Case cases[] = {
        {"10", 10.0},
        {"2.5", 2.5},
        {"0", 0.0},
        {"1e3", 1000.0},
        {"nan", std::nullopt},
        {"NaN", std::nullopt},
        {"inf", std::nullopt},
        {"-5", std::nullopt},
        {"-0.1", std::nullopt},
        {"1e300", std::nullopt},
        {"", std::nullopt},
        {"3s", std::nullopt},
        {" 3", std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(OptionValue::Seconds(c.text), c.expected);
    }
}

TEST(OptionValueTest, WindowSizesAreBounded) {
    struct Case {
        const char* text;
        int width, height;  // 0: refused
    };
    // Both limits are tried from each side: 320 and 8192 pass, 319 and 8193 do not. 4294967616 is
    // 2^32 + 320, which would wrap to the valid width 320 if it were cut to 32 bits.
    const Case cases[] = {
        {"1280x720", 1280, 720},  {"320x240", 320, 240}, {"8192x8192", 8192, 8192},
        {"480x800", 480, 800},    {"99999x99999", 0, 0}, {"8193x600", 0, 0},
        {"319x240", 0, 0},        {"1280x", 0, 0},       {"x720", 0, 0},
        {"1280x720x3", 0, 0},     {"1280X720", 0, 0},    {"-1280x720", 0, 0},
        {"4294967616x720", 0, 0}, {"+1280x+720", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<OptionValue::Size> size = OptionValue::WindowSize(c.text);
        if (c.width == 0) {
            EXPECT_FALSE(size);
        } else {
            // Ends the test here when there is no size, since the next lines dereference it.
            ASSERT_TRUE(size);
            EXPECT_EQ(size->width, c.width);
            EXPECT_EQ(size->height, c.height);
        }
    }
}

// An unknown language still runs (in English), but says so and lists the languages there are.
TEST(OptionValueTest, AnUnknownLanguageWarnsNamingTheLanguages) {
    // Case does not matter, and a locale name or a bare language code counts as known too; an
    // empty warning means the language was recognised.
    for (const char* known : {"English", "chinese", "ChineseTraditional", "zh_CN.UTF-8", "fr"})
        EXPECT_EQ(OptionValue::LanguageWarning(known), "") << known;
    const std::string warning = OptionValue::LanguageWarning("Klingon");
    EXPECT_NE(warning.find("no language 'Klingon'"), std::string::npos) << warning;
    // The first entry spans two names, so it also checks their order and the separator.
    for (const char* listed : {"Afrikaans, Arabic", "Chinese", "English", "Hindi"})
        EXPECT_NE(warning.find(listed), std::string::npos) << listed;
    EXPECT_EQ(warning.find("Unknown"), std::string::npos);
    EXPECT_NE(warning.find("going on in English"), std::string::npos);
}

}  // namespace
}  // namespace parapet
