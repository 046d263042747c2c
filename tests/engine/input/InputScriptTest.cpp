/*
 * Loads short input scripts from JSON text and checks the entries they turn into. A faulty event
 * is logged with its index and skipped, while the load as a whole succeeds. One event can become
 * two entries, so entry indices do not match event indices. Positions are kept either in world
 * units or in screen pixels, with a flag telling which.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputSystem.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

using InputScriptTest = test::EngineFixture;

// A bad event of a script is named with its index and what is wrong, and the events around it
// still play.
TEST_F(InputScriptTest, WrongTypesAreAnErrorNamingTheEvent) {
    // The event is a whole JSON value, not always an object: the last row is a bare string.
    struct Case {
        const char* event;
        const char* expected;
    };
    // A world position must be exactly two numbers that fit a float, so three numbers, a null, an
    // object and 1e39 are all refused. A screen position needs both x and y.
    const Case cases[] = {
        {R"({"time": 1, "type": "down", "world": ["a", 1]})",
         "field 'world': expected [x, y] of numbers"},
        {R"({"time": 1, "type": "down", "world": [1, null]})", "field 'world'"},
        {R"({"time": 1, "type": "down", "world": [1, 2, 3]})", "field 'world'"},
        {R"({"time": 1, "type": "down", "world": {"x": 1}})", "field 'world'"},
        {R"({"time": 1, "type": "down", "world": [1e39, 0]})", "field 'world'"},
        {R"({"time": 1, "type": "click", "x": "left", "y": 10})", "fields 'x' and 'y'"},
        {R"({"time": 1, "type": "click", "x": 10})", "fields 'x' and 'y'"},
        {R"({"time": "soon", "type": "click"})", "needs a numeric \"time\""},
        {R"({"time": 1e39, "type": "click"})", "needs a numeric \"time\""},
        {R"({"time": 1, "type": 5})", "needs a numeric \"time\" and a \"type\""},
        {R"({"time": 1, "type": "key", "key": 27})", "unknown key"},
        {R"("click")", "needs a numeric \"time\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.event);
        log.Clear();
        InputScript script;
        // The tested event goes between a sound move and a sound key press. That makes it event 1,
        // counting from 0, and shows that reading resumes after it.
        const std::string text = std::string(R"({"events": [{"time": 0.5, "type": "move", )") +
                                 R"("x": 1, "y": 2}, )" + c.event +
                                 R"(, {"time": 2, "type": "key", "key": "Escape"}]})";
        // True although an error was logged: one bad event does not fail the script.
        EXPECT_TRUE(script.Load(text, "tour.json"));
        EXPECT_EQ(log.ErrorCount(), 1);
        EXPECT_TRUE(log.Contains(std::string("tour.json: event 1: ") + c.expected))
            << (log.Lines().empty() ? "" : log.Lines()[0].text);
        // Stops here on a wrong count, since entries are read by index below.
        ASSERT_EQ(script.entries.size(), 3u);  // the move, and the key's down and up
        EXPECT_EQ(script.entries[0].event.type, InputEvent::Type::PointerMove);
        EXPECT_EQ(script.entries[2].event.key, KeyCode::Escape);
    }
}

TEST_F(InputScriptTest, WorldAndScreenPositionsRead) {
    InputScript script;
    ASSERT_TRUE(script.Load(R"({"events": [{"time": 1, "type": "down", "world": [1.5, -2]},
        {"time": 2, "type": "up", "x": 640, "y": 20.5}]})",
                            "tour.json"));
    EXPECT_EQ(log.ErrorCount(), 0);
    ASSERT_EQ(script.entries.size(), 2u);
    EXPECT_TRUE(script.entries[0].worldSpace);
    EXPECT_EQ(script.entries[0].event.position, Vector2(1.5f, -2.0f));
    EXPECT_FALSE(script.entries[1].worldSpace);
    // The script's y of 20.5 is held as 699.5, which is 720 - 20.5: screen positions are turned
    // upside down on loading. The world position above keeps its y of -2.
    EXPECT_EQ(script.entries[1].event.position, Vector2(640.0f, 699.5f));
}

}  // namespace
}  // namespace parapet
