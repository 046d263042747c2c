// Lines of values in data text, for messages about fields.
#include <gtest/gtest.h>

#include <string>

#include "engine/data/JsonText.h"

namespace parapet {
namespace {

constexpr std::string_view kLevel = R"(// a level, with comments
{
  "defaultExp": 150,
  "Waves": [
    {"wait": 2, "enemySpawns": [
      {"wait": 1, "numberEnemy": 3}
    ]},
    /* the second wave
       starts late */
    {"wait": 6,
     "enemySpawns": [
      {"numberEnemy":
         "four"},
      7
    ]}
  ],
  "a/b~c": true
})";

TEST(JsonLineOf, FindsMembersAndElementsWhereverTheyAre) {
    struct Case {
        const char* pointer;
        int line;
    };
    const Case cases[] = {
        {"/defaultExp", 3},
        {"/Waves", 4},                              // a member by its name's line
        {"/Waves/0", 5},                            // an element where it begins
        {"/Waves/0/enemySpawns/0/numberEnemy", 6},  // inside a line
        {"/Waves/1", 10},                           // after a comment of two lines
        {"/Waves/1/enemySpawns", 11},
        {"/Waves/1/enemySpawns/0/numberEnemy", 12},  // the name, not its value below
        {"/Waves/1/enemySpawns/1", 14},              // a number: its own line, not the next
        {"/a~1b~0c", 17},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pointer);
        EXPECT_EQ(JsonLineOf(kLevel, c.pointer), c.line);
    }
}

TEST(JsonLineOf, GivesNothingForWhatIsNotThere) {
    for (const char* pointer : {"", "/nothing", "/Waves/2", "/Waves/0/wait/1", "/defaultExp/x"}) {
        SCOPED_TRACE(pointer);
        EXPECT_EQ(JsonLineOf(kLevel, pointer), std::nullopt);
    }
    EXPECT_EQ(JsonLineOf("{\"a\": [1, 2", "/b"), std::nullopt);  // cut short before it
    EXPECT_EQ(JsonLineOf("{\"a\":\n [1,\n 2", "/a/1"), 3);       // found before the cut
    EXPECT_EQ(JsonPointerStep("a/b~c"), "a~1b~0c");
}

}  // namespace
}  // namespace parapet
