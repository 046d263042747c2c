/*
 * Writes a sample input record to text and reads it back whole, cut short at each position past
 * its first line, and with single lines broken. The text is a series of lines that each carry a
 * checksum after a '|', which lets the reader tell a torn last line from damage further up. A torn
 * tail is accepted and flagged, while other faults make Read fail with an error naming the file
 * and what is wrong.
 */
#include <gtest/gtest.h>

#include <string>

#include "engine/input/InputRecord.h"

namespace parapet {
namespace {

// A record with one of everything a battle writes.
InputRecord Sample() {
    InputRecord r;
    r.build = "0.1-test";
    r.scene = "Playing";
    r.level = 7;
    r.seed = 42;
    // Not all zero, since the reader refuses such a state. Two of the values have the top bit set
    // and would come back wrong if read as signed 32-bit numbers.
    r.rng = {1u, 0xdeadbeefu, 3u, 0x80000000u};
    r.clock.timeTicks = 123456;
    r.clock.unscaledTicks = 234567;
    r.clock.fixedTimeTicks = 120000;
    r.clock.fixedAccumulator = 3456;
    r.clock.frameCount = 99;
    r.clock.fixedSteps = 98;
    r.clock.timeScale = 2.0f;
    r.width = 1600;
    r.height = 900;
    using K = InputRecord::SavedEntry::Kind;
    // One entry of each kind. The string's key and value hold spaces, a '|', a '%' and a line
    // break, which would split the line or its fields if they were written as they are.
    r.saved.push_back({K::Int, "Coins", 250, 0.0f, ""});
    r.saved.push_back({K::Float, "StrongWallExtra", 0, 0.1f, ""});
    r.saved.push_back({K::String, "Odd key|with %", 0, 0.0f, "two words\nand a line"});
    r.saved.push_back({K::Absent, "LevelStars3", 0, 0.0f, ""});
    InputRecord::Frame f;
    f.ticks = 50000;
    // One stored frame stands for 120 equal ones. With the busy frame after it the record counts
    // 121 frames in two entries.
    f.repeat = 120;
    r.frames.push_back(f);
    InputRecord::Frame busy;
    busy.ticks = 41234;
    InputRecord::Event e;
    // Coordinates with no short decimal form, so a writer that rounded them would be caught by the
    // exact comparison after reading.
    e.input = {InputEvent::Type::PointerDown, {189.999969f, 502.105286f}, KeyCode::None};
    busy.events.push_back(e);
    e.input = {InputEvent::Type::KeyUp, {}, KeyCode::Escape};
    busy.events.push_back(e);
    InputRecord::Event focus;
    focus.isFocus = true;
    focus.focused = false;
    busy.events.push_back(focus);
    InputRecord::Event back;
    back.isHandBack = true;
    busy.events.push_back(back);
    r.frames.push_back(busy);
    r.started = true;
    r.complete = true;
    return r;
}

TEST(InputRecordTest, TextReadsBackToTheSameRecordBitForBit) {
    const InputRecord original = Sample();
    const std::string text = original.Text();
    InputRecord read;
    std::string error;
    ASSERT_TRUE(read.Read(text, "sample.rec", error)) << error;
    // Comparing the text written again covers the fields that are not checked one by one below.
    EXPECT_EQ(read.Text(), text);
    EXPECT_EQ(read.FrameCount(), 121u);
    EXPECT_EQ(read.saved[2].key, "Odd key|with %");
    EXPECT_EQ(read.saved[2].stringValue, "two words\nand a line");
    EXPECT_EQ(read.saved[1].floatValue, 0.1f);
    EXPECT_EQ(read.clock.timeScale, 2.0f);
    ASSERT_EQ(read.frames[1].events.size(), 4u);
    EXPECT_EQ(read.frames[1].events[0].input.position.x, 189.999969f);
    EXPECT_EQ(read.frames[1].events[0].input.position.y, 502.105286f);
    EXPECT_EQ(read.frames[1].events[1].input.key, KeyCode::Escape);
    EXPECT_TRUE(read.frames[1].events[2].isFocus);
    EXPECT_TRUE(read.frames[1].events[3].isHandBack);
    EXPECT_TRUE(read.complete);
    EXPECT_FALSE(read.tornTail);
}

// A kill or a power loss mid-write tears at most the last line: wherever the file is cut, it
// reads as the whole lines before the cut.
TEST(InputRecordTest, AFileCutAnywhereReadsToItsLastWholeLine) {
    const std::string text = Sample().Text();
    // Starts after the first newline, so the line that says what the file is stays whole and Read
    // must succeed at each cut.
    for (size_t cut = text.find('\n') + 1; cut < text.size(); ++cut) {
        SCOPED_TRACE(cut);
        const std::string part = text.substr(0, cut);
        // The whole lines of the cut: a line that lost only its newline is still whole.
        const bool onlyNewlineLost = text[cut] == '\n';
        // For a text "aa\nbb\n", cutting at 5 leaves "aa\nbb", which counts as whole once its
        // newline is put back. Cutting at 4 leaves "aa\nb", of which only "aa\n" is kept.
        const std::string whole =
            onlyNewlineLost ? part + "\n" : part.substr(0, part.rfind('\n') + 1);
        InputRecord read, expected;
        std::string error;
        ASSERT_TRUE(read.Read(part, "cut.rec", error)) << error;
        ASSERT_TRUE(expected.Read(whole, "whole.rec", error)) << error;
        // Only a partial line makes the whole text shorter than the cut one. At a line boundary
        // they are equal, and with just the newline lost the whole text is longer.
        EXPECT_EQ(read.tornTail, whole.size() < part.size());
        EXPECT_FALSE(expected.tornTail);
        EXPECT_EQ(read.Text(), expected.Text());
        EXPECT_EQ(read.FrameCount(), expected.FrameCount());
        // Looks for the '|' too, so that the word alone, cut before its checksum, does not count
        // as started.
        EXPECT_EQ(read.started, whole.find("start|") != std::string::npos);
    }
}

TEST(InputRecordTest, ABrokenRecordIsAnErrorNamingTheFileLineAndField) {
    const std::string good = Sample().Text();
    // Swaps one line of the good text for another body. Line() gives the new body a matching
    // checksum, so the reader gets past that check and reaches the fault in the field itself.
    // Searching with the newline in front matches only at the start of a line, and the prefix must
    // occur in the sample: a failed search plus one is 0, which would replace the first line.
    auto replaceLine = [&](const std::string& prefix, const std::string& body) {
        const size_t at = good.find("\n" + prefix) + 1;
        const size_t end = good.find('\n', at) + 1;
        return good.substr(0, at) + InputRecord::Line(body) + good.substr(end);
    };
    struct Case {
        std::string text;
        const char* expected;
    };
    // Seed 42 becomes 92, still a good number, so nothing but the checksum can tell.
    std::string flipped = good;
    flipped[good.find("seed 42") + 5] = '9';  // checksum no longer matches, not the last line
    // The cases run from the file as a whole, through single fields, to the order of lines:
    // settings come before "start", frames after it, and nothing after "end".
    const Case cases[] = {
        {"", "empty, not a record (field 'parapet-record')"},
        {"hello\nworld\n", "line 1: no checksum (field '|')"},
        {InputRecord::Line("parapet-record 2"), "version 2 is not 1 (field 'parapet-record')"},
        {flipped, "line 5: checksum does not match (field '|')"},
        {replaceLine("level", "level seven"), "line 4: level: not a number"},
        {replaceLine("size", "size 0 720"), "size: expected a width and a height"},
        {replaceLine("rng", "rng 0 0 0 0"), "rng: an all-zero state"},
        {replaceLine("clock", "clock 1 2 3"), "clock: expected 7 value(s)"},
        {replaceLine("save i Coins", "save x Coins 1"), "save: kind must be i, f, s or -"},
        {replaceLine("save i Coins", "save i Coins lots"), "save: bad int value"},
        {replaceLine("r 120", "r 0 50000"), "r: bad frame count"},
        {replaceLine("f 41234", "f -5"), "f: bad frame length"},
        {replaceLine("f 41234", "f 50000 d 1"), "f: pointer event needs x and y"},
        {replaceLine("f 41234", "f 50000 kd NoSuchKey"), "f: unknown key"},
        {replaceLine("f 41234", "f 50000 zz"), "f: unknown event 'zz'"},
        {replaceLine("f 41234", "seed 3"), "'seed' after 'start'"},
        {replaceLine("start", "f 50000"), "a frame before 'start'"},
        {good + InputRecord::Line("f 50000") + InputRecord::Line("f 50000"), "a line after 'end'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        InputRecord read;
        std::string error;
        EXPECT_FALSE(read.Read(c.text, "broken.rec", error));
        EXPECT_NE(error.find("broken.rec"), std::string::npos) << error;
        EXPECT_NE(error.find(c.expected), std::string::npos) << error;
    }
}

}  // namespace
}  // namespace parapet
