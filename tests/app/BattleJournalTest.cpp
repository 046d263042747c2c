#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/input/InputRecord.h"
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

// Ends its own process as a kill from outside would, in the middle of a frame.
class KillAtFrame final : public Component {
public:
    int frame = 0;
    void Update() override {
        if (Time::frameCount() >= frame) raise(SIGKILL);
    }
};

struct Result {
    int code = -1;
    uint64_t hash = 0;
    std::string scene;
    float timeScale = -1.0f;
    int coins = 0;
};

// A battle journal is kept next to the save while a battle is played; a battle cut off resumes
// at the next start to exactly where its journal ends; won, lost, left or declined, it is gone.
class BattleJournalTest : public ::testing::Test {
protected:
    BattleJournalTest() {
        save = (folder / "progress.db").string();
        journal = Application::JournalPath(save);
    }

    // Level 1 with the won-level script, on the save when given (else in memory).
    static AppOptions Battle(const std::string& savePath) {
        AppOptions o;
        o.headless = true;
        o.contentRoot = std::string(PARAPET_SOURCE_DIR) + "/content";
        o.scene = "Playing";
        o.seed = 7;
        o.savePath = savePath;
        o.inputFile = o.contentRoot + "/scripts/win_level_1.json";
        o.buildId = "test";
        return o;
    }

    static Result Run(AppOptions o, int killAtFrame = 0) {
        GlobalValue::levelPlaying = 1;
        Application app(o);
        Result r;
        r.code = app.Run([&](Engine& engine) {
            RegisterGameComponents(engine.components());
            if (ReplaySession* s = app.replay()) BattleJournal::Install(*s);
            if (killAtFrame > 0)
                engine.scenes()
                    .persistent()
                    .CreateGameObject("Kill")
                    ->AddComponent<KillAtFrame>()
                    ->frame = killAtFrame;
        });
        if (!app.engine()) return r;
        r.hash = BattleStateHash::OfActiveScene();
        r.scene = SceneManager::GetActiveScene().name();
        r.timeScale = Time::timeScale();
        r.coins = GlobalValue::SavedCoins();
        return r;
    }

    static std::string Read(const std::string& p) { return test::ScratchFolder::ReadText(p); }
    static InputRecord Journal(const std::string& path) {
        InputRecord r;
        std::string error;
        EXPECT_TRUE(r.ReadFile(path, error)) << error;
        return r;
    }

    test::ScratchFolder folder{"battle_journal", true};
    std::string save, journal;
};

TEST_F(BattleJournalTest, ABattleKilledMidwayResumesInTheStateItWasCutOffIn) {
    // The battle, killed with SIGKILL at its 1500th frame (25 s), in a child process.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        Run(Battle(save), 1500);
        _exit(3);  // never reached: the kill comes first
    }
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << status;
    ASSERT_TRUE(fs::exists(journal));
    const InputRecord cut = Journal(journal);
    const uint64_t frames = cut.FrameCount();
    // Flushed at least every second of the clock: at most 60 frames are lost.
    EXPECT_GE(frames, 1440u);
    EXPECT_LT(frames, 1500u);

    // The next start resumes it: played again at full speed and handed back, paused.
    AppOptions resume = Battle(save);
    resume.inputFile.clear();
    resume.scene.clear();
    resume.resume = true;
    resume.frames = 0;
    const Result resumed = Run(resume);
    ASSERT_EQ(resumed.code, 0);
    EXPECT_EQ(resumed.scene, "Playing");
    EXPECT_EQ(resumed.timeScale, 0.0f);

    // The same battle played through to that frame, without a kill or a save file.
    AppOptions through = Battle("");
    through.frames = static_cast<int>(frames);
    const Result reference = Run(through);
    EXPECT_EQ(resumed.hash, reference.hash);
    EXPECT_EQ(resumed.coins, reference.coins);

    // The resumed battle keeps a journal of its own: the same frames, then (from its next frame
    // on) the hand-back, so a second cut resumes it again, paused where it was handed back.
    EXPECT_EQ(Journal(journal).FrameCount(), frames);
    EXPECT_FALSE(fs::exists(journal + ".new"));
    resume.frames = 30;
    const Result twice = Run(resume);
    EXPECT_EQ(twice.timeScale, 0.0f);
    EXPECT_EQ(Journal(journal).FrameCount(), frames + 30);
    EXPECT_NE(Read(journal).find(" hb|"), std::string::npos);
    resume.frames = 0;
    EXPECT_EQ(Run(resume).hash, twice.hash);
}

TEST_F(BattleJournalTest, ATornJournalResumesToItsLastWholeLine) {
    AppOptions first = Battle(save);
    first.frames = 900;
    ASSERT_EQ(Run(first).code, 0);  // ends mid-battle: the journal stays
    std::string text = Read(journal);
    ASSERT_GT(text.size(), 40u);
    // A write cut short in its last line.
    fs::resize_file(journal, text.size() - 7);
    const uint64_t frames = Journal(journal).FrameCount();
    EXPECT_TRUE(Journal(journal).tornTail);
    EXPECT_LT(frames, 900u);
    EXPECT_GT(frames, 800u);

    LogCapture log;
    AppOptions resume = Battle(save);
    resume.inputFile.clear();
    resume.resume = true;
    resume.frames = 0;
    const Result resumed = Run(resume);
    EXPECT_TRUE(log.Contains("the last line was cut off")) << log.Lines().size();

    AppOptions through = Battle("");
    through.frames = static_cast<int>(frames);
    EXPECT_EQ(resumed.hash, Run(through).hash);
}

// The home screen's dialog: "Resume" brings the battle back paused; "Let it go" deletes it.
TEST_F(BattleJournalTest, TheHomeScreenOffersTheCutBattle) {
    AppOptions first = Battle(save);
    first.frames = 600;
    ASSERT_EQ(Run(first).code, 0);
    ASSERT_TRUE(fs::exists(journal));
    const std::string cut = Read(journal);

    const fs::path clicks = folder / "clicks.json";
    AppOptions home = Battle(save);
    home.scene = "Menu";
    home.inputFile = clicks.string();
    home.frames = 120;

    std::ofstream(clicks) << R"({"events": [{"time": 1, "type": "click", "x": 780, "y": 466}]})";
    const Result resumed = Run(home);
    EXPECT_EQ(resumed.scene, "Playing");
    EXPECT_EQ(resumed.timeScale, 0.0f);
    EXPECT_TRUE(fs::exists(journal));

    std::ofstream(journal) << cut;
    std::ofstream(clicks) << R"({"events": [{"time": 1, "type": "click", "x": 500, "y": 466}]})";
    const Result declined = Run(home);
    EXPECT_EQ(declined.scene, "Menu");
    EXPECT_FALSE(fs::exists(journal));
}

// Won (the developer's V), left for home from the pause panel, or restarted: no journal of that
// battle is left; a headless run without a save keeps none at all.
TEST_F(BattleJournalTest, AFinishedOrLeftBattleLeavesNoJournal) {
    struct Case {
        const char* name;
        const char* events;
        bool journalLeft;
    };
    const Case cases[] = {
        {"won", R"([{"time": 3, "type": "key", "key": "V"}])", false},
        {"home", R"([{"time": 3, "type": "key", "key": "Escape"},
                     {"time": 4, "type": "click", "x": 510, "y": 540}])",
         false},
        {"played on", R"([{"time": 3, "type": "click", "x": 190, "y": 218}])", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove(journal);
        const fs::path script = folder / "script.json";
        std::ofstream(script) << "{\"events\": " << c.events << "}";
        AppOptions o = Battle(save);
        o.developer = true;
        o.inputFile = script.string();
        o.frames = 480;
        o.recordFile = (folder / "battle.rec").string();
        ASSERT_EQ(Run(o).code, 0);
        EXPECT_EQ(fs::exists(journal), c.journalLeft);
        // The --record file keeps the battle whatever became of it.
        EXPECT_TRUE(Journal(o.recordFile).complete);
    }
    fs::remove(journal);
    AppOptions memory = Battle("");
    memory.frames = 120;
    ASSERT_EQ(Run(memory).code, 0);
    EXPECT_FALSE(fs::exists(Application::JournalPath(Application::DefaultSavePath())));
}

}  // namespace
}  // namespace parapet
