#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>

#include "engine/audio/NullAudioBackend.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/data/AssetDatabase.h"
#include "engine/input/InputSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ReplaySession.h"
#include "game/GameComponents.h"
#include "game/battle/BattleJournal.h"
#include "game/battle/BattleStateHash.h"
#include "game/battle/GameManager.h"
#include "game/battle/LevelEnemyManager.h"
#include "game/battle/TheFortrest.h"
#include "game/progress/GlobalValue.h"
#include "tests/support/ScratchFolder.h"

// Which runs of one battle agree, played on a clock like a window's (frames of any length), at
// 1x and 2x game speed:
// - replaying a record gives the recorded battle bit for bit (the same end-state hash), whatever
//   the frames' lengths were: the record keeps each frame's length and events;
// - the same frame lengths and input give the same battle bit for bit (no wall clock, no
//   unordered walk, no address decides anything);
// - other frame rates or another game speed give another battle, not a bit-identical one:
//   movement and timers advance by each frame's length while physics and fixed-step routines
//   take 0.02 s steps, so positions differ in their last bits and a touch lands in another
//   frame. They must end the same way: the same outcome at about the same game time.
namespace parapet {
namespace {

namespace fs = std::filesystem;

struct Outcome {
    uint64_t hash = 0;
    GameState state = GameState::Menu;
    float endTime = -1.0f;  // game time when the battle was won or lost
    int spawned = 0;
    float wallHealth = 0.0f;
};

class ReplayClockTest : public ::testing::Test {
protected:
    // Plays level 1 for `realSeconds` of frames whose lengths come from `frameSeconds`, with the
    // won-level script (or none) and the game speed set to `speed` once the battle plays.
    // Records to `recordPath` when given; plays `replayPath` back when given.
    Outcome Play(const std::function<double(int)>& frameSeconds, double realSeconds, bool script,
                 float speed, const std::string& recordPath = {},
                 const std::string& replayPath = {}) {
        EngineConfig config;
        config.contentRoot = std::string(PARAPET_SOURCE_DIR) + "/content";
        config.seed = 7;
        config.audio = std::make_unique<NullAudioBackend>(false);
        Engine engine(std::move(config));
        RegisterGameComponents(engine.components());
        ReplaySession::Settings settings;
        settings.recordPath = recordPath;
        settings.replayPath = replayPath;
        settings.build = "test";
        ReplaySession session(settings);
        session.Attach(engine);
        BattleJournal::Install(session);
        GlobalValue::levelPlaying = 1;
        if (!replayPath.empty()) {
            std::string error;
            EXPECT_TRUE(session.LoadReplay(error)) << error;
            EXPECT_TRUE(session.StartReplay());
        } else {
            EXPECT_TRUE(engine.scenes().LoadNow("Playing"));
            if (script) {
                const std::string path = engine.contentRoot() + "/scripts/win_level_1.json";
                InputScript input;
                EXPECT_TRUE(input.Load(*AssetDatabase::ReadFile(path), path));
                engine.input().SetScript(std::move(input));
            }
        }
        Outcome out;
        double real = 0.0;
        for (int frame = 0; real < realSeconds; ++frame) {
            int64_t ticks = Time::ToTicks(frameSeconds(frame));
            if (!replayPath.empty() && !session.FeedFrame(ticks)) break;
            real += Time::ToSeconds(ticks);
            session.BeforeFrame();
            engine.Frame(ticks);
            session.FrameDone(ticks);
            const GameManager* gm = GameManager::Instance;
            if (replayPath.empty() && gm && gm->State == GameState::Playing &&
                Time::timeScale() == 1.0f && speed != 1.0f)
                Time::SetTimeScale(speed);  // as the speed button does
            if (gm && out.endTime < 0.0f &&
                (gm->State == GameState::Success || gm->State == GameState::GameOver))
                out.endTime = Time::time();
        }
        session.Finish();
        out.hash = BattleStateHash::OfActiveScene();
        if (const GameManager* gm = GameManager::Instance) out.state = gm->State;
        if (const LevelEnemyManager* spawner = LevelEnemyManager::Instance)
            out.spawned = spawner->spawnedCount();
        if (const TheFortrest* wall =
                SceneManager::GetActiveScene().FindObjectOfType<TheFortrest>())
            out.wallHealth = wall->currentHealth;
        return out;
    }

    static std::string Read(const fs::path& p) { return test::ScratchFolder::ReadText(p); }

    test::ScratchFolder folder{"replay_clock"};
};

double Fixed60(int) {
    return 1.0 / 60.0;
}
double Fixed30(int) {
    return 1.0 / 30.0;
}
double Fixed144(int) {
    return 1.0 / 144.0;
}
// A window's clock: frames from 7 to 41 ms, now and then a stall.
double Jittery(int frame) {
    const unsigned h = static_cast<unsigned>(frame) * 2654435761u;
    if (frame % 97 == 50) return 0.25;
    return 0.007 + static_cast<double>(h % 1000u) / 1000.0 * 0.034;
}

TEST_F(ReplayClockTest, ARecordReplaysBitForBitWhateverItsFrameLengths) {
    for (auto clock : {&Fixed60, &Jittery}) {
        SCOPED_TRACE(clock == &Fixed60 ? "60 fps" : "jittery");
        const std::string rec = (folder / "battle.rec").string();
        const std::string again = (folder / "again.rec").string();
        const Outcome played = Play(clock, 40.0, true, 1.0f, rec);
        const Outcome replayed = Play(clock, 1e9, false, 1.0f, again, rec);
        EXPECT_EQ(replayed.hash, played.hash);
        EXPECT_EQ(replayed.spawned, played.spawned);
        // And the replay's own record is the same record.
        EXPECT_EQ(Read(again), Read(rec));
    }
}

TEST_F(ReplayClockTest, TheSameClockAndInputGiveTheSameBattle) {
    const Outcome a = Play(&Jittery, 40.0, true, 1.0f);
    const Outcome b = Play(&Jittery, 40.0, true, 1.0f);
    EXPECT_EQ(a.hash, b.hash);
    const Outcome fast = Play(&Fixed60, 70.0, false, 2.0f);
    const Outcome fastAgain = Play(&Fixed60, 70.0, false, 2.0f);
    EXPECT_EQ(fast.hash, fastAgain.hash);
}

// The won level at 60, 30 and 144 frames a second and on a jittery clock; the lost (idle)
// level at 1x and 2x speed, and at 2x on a jittery clock.
TEST_F(ReplayClockTest, OtherFrameRatesAndSpeedsEndTheSameWay) {
    // Within a few seconds of game time: a touch lands a frame later, a stall moves it on.
    auto near = [](float end) { return std::max(3.0f, end * 0.04f); };
    const Outcome at60 = Play(&Fixed60, 180.0, true, 1.0f);
    ASSERT_TRUE(at60.state == GameState::Success || at60.state == GameState::GameOver);
    for (auto clock : {&Fixed30, &Fixed144, &Jittery}) {
        const Outcome o = Play(clock, 180.0, true, 1.0f);
        EXPECT_EQ(o.state, at60.state);
        EXPECT_NEAR(o.endTime, at60.endTime, near(at60.endTime));  // won at 84.7 s; 85.4-87.0
        EXPECT_EQ(o.spawned, at60.spawned);
    }
    const Outcome idle = Play(&Fixed60, 180.0, false, 1.0f);
    ASSERT_EQ(idle.state, GameState::GameOver);
    for (auto clock : {&Fixed60, &Jittery}) {
        const Outcome fast = Play(clock, 100.0, false, 2.0f);
        EXPECT_EQ(fast.state, GameState::GameOver);
        EXPECT_NEAR(fast.endTime, idle.endTime, near(idle.endTime));  // lost at 47.2 s; 47.3-48.2
        EXPECT_EQ(fast.spawned, idle.spawned);
        EXPECT_NE(fast.hash, idle.hash);  // not bit for bit: documented above
    }
}

}  // namespace
}  // namespace parapet
