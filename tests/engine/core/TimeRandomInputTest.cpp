/*
 * Covers the random generator, the clock, scripted input and the platform helpers. The clock and
 * input tests run on a headless engine, where a step is exactly 1/60 s, so times turn into whole
 * frame counts; the random and platform tests need no engine.
 */
#include <gtest/gtest.h>

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "engine/platform/Platform.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

// The two overloads differ at the top: an int range leaves max out, a float range includes it.
TEST(RandomTest, RangesFollowTheGameRules) {
    Random r(7);
    bool sawMin = false, sawMaxInt = false;
    for (int i = 0; i < 20000; ++i) {
        int v = r.NextRange(2, 5);
        ASSERT_GE(v, 2);
        ASSERT_LT(v, 5);
        sawMin |= v == 2;
        // 4 is the largest int that (2, 5) can give; over 20000 draws, missing one of three values
        // is practically impossible.
        sawMaxInt |= v == 4;
        float f = r.NextRange(-1.0f, 1.0f);
        ASSERT_GE(f, -1.0f);
        ASSERT_LE(f, 1.0f);
    }
    EXPECT_TRUE(sawMin && sawMaxInt);
    EXPECT_EQ(r.NextRange(3, 3), 3);
    EXPECT_EQ(r.NextRange(5, 2), 5);  // min when max is not above it
    // Both ends of a float range can come up.
    EXPECT_EQ(Random::UnitInclusive(0), 0.0f);
    // The raw number is reduced modulo 2^24 + 1, so 2^24 is the one remainder that gives exactly
    // 1, and the next number wraps to 0.
    EXPECT_EQ(Random::UnitInclusive(1u << 24), 1.0f);
    EXPECT_EQ(Random::UnitInclusive((1u << 24) + 1u), 0.0f);
}

TEST(RandomTest, SameSeedSameSequence) {
    Random a(99), b(99), c(100);
    bool differs = false;
    for (int i = 0; i < 100; ++i) {
        uint32_t x = a.NextUInt();
        EXPECT_EQ(x, b.NextUInt());
        // Seed 100 need only differ somewhere, since single values may coincide by chance.
        differs |= x != c.NextUInt();
    }
    EXPECT_TRUE(differs);
}

class ClockTest : public test::EngineFixture {};

TEST_F(ClockTest, HeadlessFramesAreExactAndFixedStepsFollowScaledTime) {
    Step(60);
    // Ticks are compared without tolerance: sixty frames add up to one second with no rounding
    // drift.
    EXPECT_EQ(engine().clock().timeTicks, Time::kTicksPerSecond);
    // 50 fixed steps in one second make each 0.02 s long.
    EXPECT_EQ(engine().FixedStepCount(), 50u);
    Time::SetTimeScale(2.0f);
    Step(60);
    // One second at scale 1 plus one at scale 2 gives 3 s of game time in 2 s of real time, and
    // 100 more fixed steps.
    EXPECT_FLOAT_EQ(Time::time(), 3.0f);
    EXPECT_FLOAT_EQ(Time::unscaledTime(), 2.0f);
    EXPECT_EQ(engine().FixedStepCount(), 150u);
    Time::SetTimeScale(0.0f);
    Step(10);
    EXPECT_FLOAT_EQ(Time::deltaTime(), 0.0f);
    EXPECT_EQ(engine().FixedStepCount(), 150u);
    // Frames are counted during a pause too: 60 + 60 + 10.
    EXPECT_EQ(Time::frameCount(), 130);
}

TEST_F(ClockTest, AStallIsClamped) {
    // A frame of five seconds reaches the game as at most a third of a second; the small margin
    // allows for float rounding.
    engine().FrameSeconds(5.0);
    EXPECT_LE(Time::deltaTime(), 1.0f / 3.0f + 1e-6f);
}

TEST_F(ClockTest, ScriptedInputPressesForExactlyOneFrame) {
    InputScript script;
    // Loading succeeds despite the bogus entry, which is reported by its index counted from 0, so
    // the fifth event is number 4.
    ASSERT_TRUE(script.Load(R"({"events": [
        {"time": 0.05, "type": "click", "x": 100, "y": 700},
        {"time": 0.05, "type": "key", "key": "Escape"},
        {"time": 0.2, "type": "keydown", "key": "LeftControl"},
        {"time": 0.2, "type": "key", "key": "R"},
        {"time": 0.3, "type": "bogus"}]})",
                            "script.json"));
    EXPECT_TRUE(log.Contains("script.json: event 4"));
    engine().input().SetScript(std::move(script));
    Step(2);  // t = 1/30: nothing yet
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    Step();  // t = 0.05
    EXPECT_TRUE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::Escape));
    // The script counts y from the top: 700 down a 720 high screen is 20 from the bottom.
    EXPECT_EQ(Input::mousePosition(), Vector2(100, 20));  // bottom-left origin
    Step();
    EXPECT_FALSE(Input::GetMouseButtonDown(0));
    EXPECT_TRUE(Input::GetMouseButtonUp(0));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::Escape));
    EXPECT_FALSE(Input::GetKey(KeyCode::Escape));
    // Four frames have passed, so eight more reach frame 12, which is 0.2 s.
    Step(8);  // t = 0.2
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftControl));
    EXPECT_TRUE(Input::GetKeyDown(KeyCode::R));
    Step();
    // "keydown" leaves the key held, while "key" presses it and lets go by itself.
    EXPECT_TRUE(Input::GetKey(KeyCode::LeftControl));
    EXPECT_FALSE(Input::GetKeyDown(KeyCode::R));
}

TEST(PlatformTest, LanguageAndLinks) {
    // Only the language part decides; the region and the encoding after it do not matter.
    EXPECT_EQ(Platform::LanguageFromLocale("zh_CN.UTF-8"), "Chinese");
    EXPECT_EQ(Platform::LanguageFromLocale("en_GB"), "English");
    EXPECT_EQ(Platform::LanguageFromLocale("xx"), "Unknown");
    EXPECT_TRUE(Platform::IsWebLink("https://example.com/policy"));
    // The scheme is matched without regard to case.
    EXPECT_TRUE(Platform::IsWebLink("HTTP://example.com"));
    for (const char* bad : {"file:///etc/passwd", "javascript:alert(1)", "https://a b", "https://",
                            "; rm -rf /", "mailto:x@y"})
        EXPECT_FALSE(Platform::IsWebLink(bad)) << bad;
    // This test has no fixture, so it captures the log itself and switches stderr output back on
    // at the end.
    LogCapture log;
    Log::SetStderrEnabled(false);
    Platform p;
    EXPECT_FALSE(p.OpenURL("file:///etc/passwd"));
    EXPECT_TRUE(log.Contains("only http and https"));
    p.ForceLanguage("Chinese");
    EXPECT_EQ(p.SystemLanguage(), "Chinese");
    Log::SetStderrEnabled(true);
}

}  // namespace
}  // namespace parapet
