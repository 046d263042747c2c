/*
 * Reads JSON text into a plain struct with RecordReader and checks the values, the result and the
 * log for each row of a table. The struct lists its members through Reflect, the same way a
 * component does, and a member that is absent or refused keeps the value it had. A last test sends
 * a 64-bit field through the scene loader to check the same limits there.
 */
#include <gtest/gtest.h>

#include <cstdint>
#include <string>

#include "engine/data/Fields.h"
#include "engine/data/RecordReader.h"
#include "engine/data/SceneLoader.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// Needs no base class, only a Reflect method. The defaults are mostly not zero, so a member left
// alone can be told from one that was overwritten with zero.
struct Settings {
    bool on = false;
    int count = 3;
    int64_t big = 5;
    std::string name = "x";
    Vector2 spot;
    void Reflect(Fields& f) {
        f("on", on);
        f("count", count);
        f("big", big);
        f("name", name);
        f("spot", spot);
    }
};

// One row of the table; clean is the result Read must return.
struct RecordCase {
    const char* name;
    const char* text;
    bool clean;
    int64_t big;         // after reading
    const char* logged;  // an error fragment, or "" when none
};

// GoogleTest finds this by the argument's type and uses it to print the parameter. Without it,
// failures would show the struct's raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) {
    *os << c.name;
}

class RecordReaderTest : public test::EngineFixture,
                         public ::testing::WithParamInterface<RecordCase> {};

// The value of big is checked for failing texts too: it stays 5 when it is refused or never
// reached, and becomes 9 where only other members are wrong.
TEST_P(RecordReaderTest, ReadsHeldMembersAndNamesEachFault) {
    const RecordCase& c = GetParam();
    Settings s;
    EXPECT_EQ(RecordReader::Read(c.text, "cfg", "settings", s), c.clean);
    EXPECT_EQ(s.big, c.big);
    // An empty fragment means that nothing at all may be logged as an error.
    if (*c.logged)
        EXPECT_TRUE(log.Contains(c.logged)) << c.logged;
    else
        EXPECT_EQ(log.ErrorCount(), 0);
}

// The limits are tested from both sides: 9223372036854775807 is read, and one more is refused. In
// EveryFaultIsNamed the expected message is about the second bad member, and big after it still
// becomes 9, so reading goes on past a fault. The row names become test names, so they must be
// unique and hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Texts, RecordReaderTest,
    ::testing::Values(
        RecordCase{"AbsentMembersKeepTheirValue", R"({"on": true})", true, 5, ""},
        RecordCase{"UnknownMembersAreLeftAlone", R"({"big": 7, "other": [1]})", true, 7, ""},
        RecordCase{"LargestInt64", R"({"big": 9223372036854775807})", true, INT64_MAX, ""},
        RecordCase{"SmallestInt64", R"({"big": -9223372036854775808})", true, INT64_MIN, ""},
        RecordCase{"WholeFloat", R"({"big": 4.0})", true, 4, ""},
        RecordCase{"BeyondInt64", R"({"big": 9223372036854775808})", false, 5,
                   "cfg: field 'big': needs a whole number from -9223372036854775808"},
        RecordCase{"Fraction", R"({"big": 2.5})", false, 5, "cfg: field 'big': needs a whole"},
        RecordCase{"EveryFaultIsNamed", R"({"on": 1, "count": "2", "big": 9})", false, 9,
                   "cfg: field 'count': needs a whole number"},
        RecordCase{"WrongBool", R"({"on": 1})", false, 5, "cfg: field 'on': needs true or false"},
        RecordCase{"NotAPlainValue", R"({"spot": [1, 2]})", false, 5,
                   "cfg: field 'spot': is not a plain value"},
        RecordCase{"NotAnObject", "[1]", false, 5, "cfg: expected settings"},
        RecordCase{"NotJson", "{", false, 5, "cfg: not valid JSON"},
        RecordCase{"HugeNumber", R"({"big": 1e400})", false, 5, "cfg: unusable JSON"}),
    [](const auto& info) { return std::string(info.param.name); });

// Scene data reads 64-bit fields too.
class Timer : public Component {
public:
    int64_t ticks = 0;
    void Reflect(Fields& f) override { f("ticks", ticks); }
};

// Uses the fixture for its log only. GetParam must not be called here, as a TEST_F has no
// parameter.
TEST_F(RecordReaderTest, SceneFieldsHoldInt64) {
    Timer t;
    EXPECT_TRUE(SceneLoader::ApplyFields(R"({"ticks": 9223372036854775807})", "t", t));
    EXPECT_EQ(t.ticks, INT64_MAX);
    EXPECT_FALSE(SceneLoader::ApplyFields(R"({"ticks": 1.5})", "t", t));
    EXPECT_TRUE(log.Contains("field 'ticks': expected a whole number from -9223372036854775808"));
    // The refused 1.5 leaves the value from the load before it, neither rounded nor reset.
    EXPECT_EQ(t.ticks, INT64_MAX);
}

}  // namespace
}  // namespace parapet
