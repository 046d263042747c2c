/*
 * Runs a table of strings through ApplyTextTransformation and compares each result with the
 * expected text, covering accented Latin, Cyrillic, Greek, caseless Chinese, malformed UTF-8 and
 * an empty string.
 */
#include "game/localization/TextTransformation.h"

#include <gtest/gtest.h>

#include <string>

namespace parapet {
namespace {

// Case changes follow Unicode's case mapping, not only ASCII's.
TEST(TextTransformationTest, CaseFollowsUnicode) {
    struct Case {
        const char* text;
        TextTransformation transformation;
        const char* expected;
    };
    // In the malformed row the stray bytes must come through unchanged while the letters around
    // them still change. The space after \xfe ends the escape; a "b" there would be read as
    // another hex digit.
    const Case cases[] = {
        {"café à la crème", TextTransformation::ToUpper, "CAFÉ À LA CRÈME"},
        {"CAFÉ À LA CRÈME", TextTransformation::ToLower, "café à la crème"},
        {"Привет, мир", TextTransformation::ToUpper, "ПРИВЕТ, МИР"},
        {"ΣΟΦΊΑ", TextTransformation::ToLower, "σοφία"},
        {"Über Öl", TextTransformation::ToLower, "über öl"},
        {"Level 3 关卡", TextTransformation::ToUpper, "LEVEL 3 关卡"},
        {"Level 3 关卡", TextTransformation::AsIs, "Level 3 关卡"},
        {"bad \xff\xfe bytes \xc3", TextTransformation::ToUpper, "BAD \xff\xfe BYTES \xc3"},
        {"", TextTransformation::ToUpper, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(ApplyTextTransformation(c.text, c.transformation), c.expected);
    }
}

}  // namespace
}  // namespace parapet
