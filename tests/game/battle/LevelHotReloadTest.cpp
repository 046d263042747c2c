// Editing the level file of a running battle, with the developer option: the shipped battle
// scene over a content folder whose levels are this test's own.
#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/core/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/battle/GameLevelSetup.h"
#include "game/battle/GameManager.h"
#include "game/battle/LevelEnemyManager.h"
#include "game/battle/LevelHotReload.h"
#include "game/progress/GlobalValue.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

namespace fs = std::filesystem;

// Starts a battle from a level file, rewrites that file while the battle runs, and checks whether
// the scene loads again or the old waves stay. The fixture writes the file, loads the scene and
// steps frames until the battle is playing; a test then calls Write, steps on, and compares the
// count of load requests, the spawner and the banner. After an expected reload, StartBattle has to
// run again before the new battle is inspected. The level below holds 3 + 4 = 7 enemies, the total
// the tests look for.
constexpr const char* kLevel = R"(// two waves of grunts
{
  "defaultExp": 150,
  "Waves": [
    {"wait": 2, "enemySpawns": [
      {"wait": 1, "enemy": {"prefab": "enemies/EnemyGrunt"}, "numberEnemy": 3, "rate": 2}
    ]},
    {"wait": 6, "enemySpawns": [
      {"wait": 0, "enemy": {"prefab": "enemies/EnemyGrunt"}, "numberEnemy": 4, "rate": 2}
    ]}
  ]
}
)";

class LevelHotReloadTest : public test::EngineFixture {
protected:
    // ContentWithOwnLevels runs before the base class exists, so it has to be static. In the body
    // the file is written before the scene loads, so the battle starts from kLevel and not from
    // what an earlier test left on disk.
    explicit LevelHotReloadTest(bool developer = true)
        : EngineFixture(Options{developer, ContentWithOwnLevels()}) {
        GlobalValue::ResetRunValues();
        Write(kLevel);
        EXPECT_TRUE(engine().scenes().LoadNow("Playing"));
        StartBattle();
    }
    ~LevelHotReloadTest() override { GlobalValue::ResetRunValues(); }

    // The repository's content, seen through links, with a levels folder of this process's own
    // (tests run side by side).
    static std::string ContentWithOwnLevels() {
        const fs::path root =
            fs::path(::testing::TempDir()) / ("parapet_hot_reload-" + std::to_string(getpid()));
        // The tree is built once per process and reused by later tests; making the same links a
        // second time would throw.
        if (!fs::exists(root / "levels")) {
            fs::create_directories(root / "levels");
            // The levels folder is left out of the links, since writing through one would change
            // the repository's own level file.
            for (const fs::directory_entry& e : fs::directory_iterator(ContentRoot()))
                if (e.path().filename() != "levels")
                    fs::create_directory_symlink(e.path(), root / e.path().filename());
        }
        return root.string();
    }

    fs::path LevelFile() { return fs::path(engine().contentRoot()) / "levels/level_01.json"; }
    // Writes the level file as an editor would, each time with a later modification time.
    void Write(std::string_view text) {
        // The unnamed stream closes at the end of this statement, so its contents are on disk
        // before the modification time is set below.
        std::ofstream(LevelFile(), std::ios::trunc) << text;
        // Static, so it keeps counting across tests: the first write is stamped 1 s ahead, the
        // second 2 s ahead. Two writes within one clock tick still get different times.
        static int edits = 0;
        fs::last_write_time(LevelFile(),
                            fs::file_time_type::clock::now() + std::chrono::seconds(++edits));
    }
    // Also finds the reload component again, as a reload builds the scene anew. The ASSERT macros
    // need a function returning void.
    void StartBattle() {
        for (int frame = 0; frame < 180; ++frame) {
            if (GameManager::Instance && GameManager::Instance->State == GameState::Playing) break;
            Step();
        }
        ASSERT_NE(GameManager::Instance, nullptr);
        ASSERT_EQ(GameManager::Instance->State, GameState::Playing);
        // By its place: switched off in a player's game, it is not found by type.
        const GameObject* ui = scene().Find("BattleUI");
        ASSERT_NE(ui, nullptr);
        const Transform* holder = ui->transform().Find("LevelFileError");
        hot = holder ? holder->gameObject().GetComponent<LevelHotReload>() : nullptr;
        ASSERT_NE(hot, nullptr);
    }
    // Counts the waves held by the catalogue, not the spawner's, so a test can check both.
    static int KeptWaves() {
        return static_cast<int>(GameLevelSetup::Instance->GetLevelWave()->size());
    }
    std::string Banner() const { return hot->message ? hot->message->text : std::string(); }

    LevelHotReload* hot = nullptr;
};

TEST_F(LevelHotReloadTest, AGoodFileStartsTheBattleOverWithItsWaves) {
    EXPECT_EQ(hot->watchedFile(), "levels/level_01.json");
    EXPECT_EQ(LevelEnemyManager::Instance->totalCount(), 7);
    const uint64_t loads = engine().scenes().LoadRequests();
    Write(R"({"defaultExp": 321, "Waves": [{"wait": 1, "enemySpawns": [
        {"wait": 0, "enemy": {"prefab": "enemies/EnemyRunner"}, "numberEnemy": 5, "rate": 1}]}]})");
    StepSeconds(0.5);
    EXPECT_EQ(engine().scenes().LoadRequests(), loads + 1);
    EXPECT_TRUE(log.Contains("levels/level_01.json reloaded; the battle starts again"));
    // The request has only been counted so far; this steps until the new battle is playing.
    StartBattle();
    const LevelEnemyManager& spawner = *LevelEnemyManager::Instance;
    ASSERT_EQ(spawner.EnemyWaves.size(), 1u);
    EXPECT_EQ(spawner.totalCount(), 5);
    EXPECT_EQ(spawner.EnemyWaves[0].enemySpawns[0].enemy->name(), "EnemyRunner");
    EXPECT_EQ(GameManager::Instance->currentExp, 321);
    EXPECT_EQ(KeptWaves(), 1);
    EXPECT_FALSE(hot->showingProblems());
    // Nothing changed since: no more restarts.
    StepSeconds(1.0);
    EXPECT_EQ(engine().scenes().LoadRequests(), loads + 1);
}

TEST_F(LevelHotReloadTest, ABrokenFileKeepsTheOldDataAndShowsWhereItIsWrong) {
    struct Case {
        const char* what;
        const char* text;
        std::vector<const char*> shown;  // on the banner and in the log
    };
    const Case cases[] = {
        {"a value of the wrong type",
         "{\n  \"defaultExp\": 150,\n  \"Waves\": [{\"wait\": 2, \"enemySpawns\": [\n"
         "    {\"enemy\": {\"prefab\": \"enemies/EnemyGrunt\"},\n     \"numberEnemy\": "
         "\"lots\"}]}]\n}",
         {"levels/level_01.json", "field 'numberEnemy'", "got a string (line 5)"}},
        {"a missing comma",
         "{\n  \"defaultExp\": 150\n  \"Waves\": []\n}",
         {"levels/level_01.json", "not valid JSON", "at line 3"}},
        {"a misspelt field",
         "{\"Waves\": [{\"wait\": 1,\n  \"enemySpawn\": []}]}",
         {"levels/level_01.json", "unknown field 'enemySpawn' (line 2)"}},
        {"an enemy that does not exist",
         "{\"Waves\": [{\"enemySpawns\": [\n{\"enemy\":\n {\"prefab\": "
         "\"enemies/EnemyNobody\"}}]}]}",
         {"levels/level_01.json", "missing template 'enemies/EnemyNobody' (line 2)"}},
    };
    // Kept to compare with Instance after each edit: the same pointer means the running battle was
    // not replaced.
    LevelEnemyManager* spawner = LevelEnemyManager::Instance;
    const uint64_t loads = engine().scenes().LoadRequests();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Cleared for each case, so a message from the case before cannot satisfy the checks.
        log.Clear();
        Write(c.text);
        StepSeconds(0.5);
        EXPECT_EQ(engine().scenes().LoadRequests(), loads) << "the battle goes on";
        EXPECT_EQ(LevelEnemyManager::Instance, spawner);
        EXPECT_EQ(spawner->totalCount(), 7);
        EXPECT_EQ(KeptWaves(), 2);
        EXPECT_TRUE(hot->showingProblems());
        EXPECT_TRUE(
            log.Contains("levels/level_01.json has problems; the battle keeps its old data"));
        for (const char* fragment : c.shown) {
            EXPECT_NE(Banner().find(fragment), std::string::npos) << fragment << " in " << Banner();
            EXPECT_TRUE(log.Contains(fragment)) << fragment;
        }
    }
    // Mended, the file starts the battle over and the banner is gone.
    Write(kLevel);
    StepSeconds(0.5);
    // One load in all: the four broken files added none, and the mended one counts although its
    // text equals the data already in play.
    EXPECT_EQ(engine().scenes().LoadRequests(), loads + 1);
    StartBattle();
    EXPECT_FALSE(hot->showingProblems());
    EXPECT_EQ(LevelEnemyManager::Instance->totalCount(), 7);
}

class LevelHotReloadWithoutDevTest : public LevelHotReloadTest {
protected:
    LevelHotReloadWithoutDevTest() : LevelHotReloadTest(false) {}
};

TEST_F(LevelHotReloadWithoutDevTest, APlayersGameWatchesNoFile) {
    EXPECT_EQ(hot->watchedFile(), "");
    const uint64_t loads = engine().scenes().LoadRequests();
    // With the option on, this text would raise the banner; here neither a load nor a banner may
    // follow.
    Write("{ broken");
    StepSeconds(1.0);
    EXPECT_EQ(engine().scenes().LoadRequests(), loads);
    EXPECT_FALSE(hot->showingProblems());
    Write(kLevel);  // as the next test expects to find it
}

}  // namespace
}  // namespace parapet
