#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Log.h"
#include "engine/runtime/Application.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/ReplaySession.h"
#include "game/GameComponents.h"
#include "game/battle/BattleJournal.h"
#include "game/battle/BattleStateHash.h"
#include "game/progress/GlobalValue.h"
#include "tests/support/ScratchFolder.h"

namespace parapet {
namespace {

namespace fs = std::filesystem;

// --record and --replay through the app loop: a recorded battle replays to the same end-state
// hash and the same record; a broken record stops the run with exit code 2, naming the file, the
// line and the field; a record of another build plays with a warning.
class ReplayRunTest : public ::testing::Test {
protected:
    static int Run(AppOptions o, uint64_t& hash) {
        GlobalValue::levelPlaying = 2;  // a replay takes the level from its record
        Application app(o);
        const int code = app.Run([&](Engine& engine) {
            RegisterGameComponents(engine.components());
            if (ReplaySession* s = app.replay()) BattleJournal::Install(*s);
        });
        hash = app.engine() ? BattleStateHash::OfActiveScene() : 0;
        return code;
    }
    static AppOptions Options() {
        AppOptions o;
        o.headless = true;
        o.contentRoot = std::string(PARAPET_SOURCE_DIR) + "/content";
        o.buildId = "build-a";
        return o;
    }
    static std::string Read(const fs::path& p) { return test::ScratchFolder::ReadText(p); }
    test::ScratchFolder folder{"replay_run"};
};

TEST_F(ReplayRunTest, ARecordedBattleReplaysToTheSameHash) {
    AppOptions play = Options();
    play.scene = "Playing";
    play.seed = 11;
    play.frames = 2400;
    play.inputFile = play.contentRoot + "/scripts/win_level_1.json";
    play.recordFile = (folder / "played.rec").string();
    GlobalValue::levelPlaying = 1;
    uint64_t played = 0;
    {
        Application app(play);
        ASSERT_EQ(app.Run([&](Engine& engine) {
            RegisterGameComponents(engine.components());
            BattleJournal::Install(*app.replay());
        }),
                  0);
        played = BattleStateHash::OfActiveScene();
    }
    AppOptions replay = Options();
    replay.seed = 99;  // the record's own random state counts, not this
    replay.replayFile = play.recordFile;
    replay.recordFile = (folder / "replayed.rec").string();
    uint64_t replayed = 0;
    ASSERT_EQ(Run(replay, replayed), 0);
    EXPECT_EQ(replayed, played);
    EXPECT_EQ(Read(replay.recordFile), Read(play.recordFile));

    // Another seed is another battle: the hash tells them apart.
    play.seed = 12;
    play.recordFile.clear();
    uint64_t other = 0;
    GlobalValue::levelPlaying = 1;
    {
        Application app(play);
        app.Run([](Engine& engine) { RegisterGameComponents(engine.components()); });
        other = BattleStateHash::OfActiveScene();
    }
    EXPECT_NE(other, played);

    // Another build's record plays, with a warning.
    LogCapture log;
    replay.buildId = "build-b";
    replay.recordFile.clear();
    EXPECT_EQ(Run(replay, replayed), 0);
    EXPECT_EQ(replayed, played);
    EXPECT_TRUE(log.Contains("recorded by build build-a, this is build build-b"));
}

TEST_F(ReplayRunTest, ABrokenRecordStopsTheRunWithCode2NamingFileAndField) {
    const fs::path rec = folder / "broken.rec";
    std::ofstream(rec) << "parapet-record 1|71e2ae58\nscene Playing|00000000\nstart|9f79558f\n";
    AppOptions o = Options();
    o.replayFile = rec.string();
    LogCapture log;
    uint64_t hash = 0;
    EXPECT_EQ(Run(o, hash), 2);
    EXPECT_TRUE(log.Contains("broken.rec: line 2: checksum does not match (field '|')"));
    o.replayFile = (folder / "missing.rec").string();
    EXPECT_EQ(Run(o, hash), 2);
    EXPECT_TRUE(log.Contains("missing.rec: cannot be read"));
}

}  // namespace
}  // namespace parapet
