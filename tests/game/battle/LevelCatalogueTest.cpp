/*
 * Checks the level catalogue from both ends: looking up the level being played, and reading level
 * files, sound and broken. The lookup tests build a catalogue from object data and steer it
 * through GlobalValue::levelPlaying, the global that says which level is wanted. The file tests
 * pass text straight to a LevelWave and compare the groups kept and the lines logged. The last
 * ones go through the real content folder, where the shipped files are also read as raw text to
 * confirm the enemy totals.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine/data/AssetDatabase.h"
#include "engine/data/ObjectCloner.h"
#include "engine/data/SceneLoader.h"
#include "game/battle/GameLevelSetup.h"
#include "game/battle/GameManager.h"
#include "game/battle/ILevelCatalogue.h"
#include "game/battle/LevelWave.h"
#include "game/progress/GlobalValue.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

class LevelCatalogueTest : public test::EngineFixture {
protected:
    // levelPlaying and the saved progress are global, so they are reset on both sides of a test.
    LevelCatalogueTest() { GlobalValue::ResetRunValues(); }
    ~LevelCatalogueTest() override { GlobalValue::ResetRunValues(); }

    // Creates a catalogue from object data the way the front end creates its prefab.
    GameLevelSetup* MakeCatalogue(std::string_view objectJson) {
        templates.push_back(SceneLoader::LoadTemplate(objectJson, "catalogue"));
        if (templates.back().empty()) return nullptr;
        GameObject* copy = Instantiate(*templates.back().front());
        return copy ? copy->GetComponent<GameLevelSetup>() : nullptr;
    }

    // Owns the loaded templates until the test ends, since MakeCatalogue only hands out the copy
    // made from one.
    std::vector<ObjectTree> templates;
};

// A catalogue written as object data: five levels, the second number used twice.
constexpr std::string_view kAuthoredCatalogue = R"({
  "name": "Catalogue",
  "components": [{"type": "GameLevelSetup", "levelWaves": [
     {"ref": "Catalogue/A"}, {"ref": "Catalogue/B"}, {"ref": "Catalogue/C"},
     {"ref": "Catalogue/D"}, {"ref": "Catalogue/E"}]}],
  "children": [
    {"name": "A", "components": [{"type": "LevelWave", "level": 1, "defaultExp": 100}]},
    {"name": "B", "components": [{"type": "LevelWave", "level": 2, "defaultExp": 150,
                                  "Waves": [{"wait": 1}, {"wait": 2}]}]},
    {"name": "C", "components": [{"type": "LevelWave", "level": 2, "defaultExp": 999}]},
    {"name": "D", "components": [{"type": "LevelWave", "level": 3}]},
    {"name": "E", "components": [{"type": "LevelWave", "level": 5, "defaultExp": 400}]}
  ]
})";

// Five entries are counted although the level numbers run 1, 2, 2, 3, 5. Level 2 finds B with 150
// and its two waves, not C with 999. Level 3 names no experience and gets 200, the default of an
// entry, while levels 4 and 6 have no entry and get 9999 and a null wave list. Only 5 is final; 6,
// beyond the end, is not.
TEST_F(LevelCatalogueTest, LooksUpTheLevelBeingPlayed) {
    GameLevelSetup* setup = MakeCatalogue(kAuthoredCatalogue);
    ASSERT_NE(setup, nullptr);
    EXPECT_EQ(GameLevelSetup::Instance, setup);
    EXPECT_EQ(ILevelCatalogue::Instance, setup);
    EXPECT_EQ(setup->getTotalLevels(), 5);

    struct Case {
        int playing;
        int exp;
        int waves;  // -1: no entry
        bool final;
    };
    const Case cases[] = {
        {1, 100, 0, false}, {2, 150, 2, false},    // the first entry with level 2
        {3, 200, 0, false}, {4, 9999, -1, false},  // no entry for 4
        {5, 400, 0, true},  {6, 9999, -1, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.playing);
        GlobalValue::levelPlaying = c.playing;
        EXPECT_EQ(setup->GetCurrentLevelExp(), c.exp);
        const std::vector<EnemyWave>* waves = setup->GetLevelWave();
        if (c.waves < 0) {
            EXPECT_EQ(waves, nullptr);
        } else {
            ASSERT_NE(waves, nullptr);
            EXPECT_EQ(static_cast<int>(waves->size()), c.waves);
        }
        EXPECT_EQ(setup->isFinalLevel(), c.final);
        EXPECT_EQ(setup->GetBackground(), nullptr);
    }
    // Asking for a level that has no entry is an ordinary answer and logs no error.
    EXPECT_EQ(log.ErrorCount(), 0);
}

TEST_F(LevelCatalogueTest, OutlivesSceneLoadsAndGivesTheBattleItsExperience) {
    GameLevelSetup* setup = MakeCatalogue(kAuthoredCatalogue);
    ASSERT_NE(setup, nullptr);
    GlobalValue::levelPlaying = 2;
    ASSERT_TRUE(engine().scenes().LoadNow("Playing"));
    // The manager reads its experience at the end of its first frame, so this frame has to pass
    // before 150 can be seen.
    Step();
    EXPECT_EQ(GameLevelSetup::Instance, setup);
    ASSERT_NE(GameManager::Instance, nullptr);
    EXPECT_EQ(GameManager::Instance->currentExp, 150);

    // A scene that brings its own catalogue keeps the first one.
    Ref<GameLevelSetup> second(MakeCatalogue(kAuthoredCatalogue));
    // The surplus catalogue is destroyed, which takes a frame to show; its Ref then turns false
    // while the first keeps both its place and its levels.
    Step();
    EXPECT_FALSE(second);
    EXPECT_EQ(GameLevelSetup::Instance, setup);
    EXPECT_EQ(setup->getTotalLevels(), 5);

    Object::Destroy(&setup->gameObject());
    Step();
    EXPECT_EQ(GameLevelSetup::Instance, nullptr);
    EXPECT_EQ(ILevelCatalogue::Instance, nullptr);
}

// Any template in content stands in for an enemy here.
constexpr const char* kTemplate = R"({"prefab": "GameLevelSetup"})";

// Both arguments are pasted in as raw JSON, so a case can pass a value of the wrong type, such as
// a quoted word for the count. customSpeed is left out on purpose of the final check that it stays
// 0.
std::string Group(const std::string& enemy, const std::string& count) {
    return R"({"wait": 0.5, "enemy": )" + enemy + R"(, "numberEnemy": )" + count +
           R"(, "rate": 2, "customHealth": 150, "customAttackDmg": 30})";
}

// groupsPerWave has one number for each wave that survives, so an empty list means no waves at
// all. In the negative count case the second wave loses one of its two groups and the first is
// untouched, giving 1 and 1. A mistyped count is logged too, but the group stays with its default
// number. LoadFromText returns true only when nothing is expected in the log.
TEST_F(LevelCatalogueTest, BadLevelFilesLogFileAndPlaceAndSkipOnlyTheBadGroup) {
    const std::string good = Group(kTemplate, "4");
    struct Case {
        const char* label;
        std::string json;
        std::vector<int> groupsPerWave;
        std::vector<const char*> logged;  // fragments of the logged lines
    };
    const Case cases[] = {
        {"sound file",
         R"({"defaultExp": 250, "Waves": [{"wait": 2, "enemySpawns": [)" + good + "," + good +
             R"(]}, {"enemySpawns": [)" + good + "]}]}",
         {2, 1},
         {}},
        {"not JSON", R"({"defaultExp": 250, "Waves": [)", {}, {"not valid JSON"}},
        {"unknown template",
         R"({"Waves": [{"enemySpawns": [)" + good + "," + Group(R"({"prefab": "EnemyOgre"})", "3") +
             "]}]}",
         {1},
         {"EnemyOgre", "Waves[0].enemySpawns[1]: no usable enemy template; group skipped"}},
        {"template by plain name",
         R"({"Waves": [{"enemySpawns": [)" + Group(R"("EnemyMelee")", "3") + "]}]}",
         {0},
         {"field 'enemy'", "Waves[0].enemySpawns[0]: no usable enemy template"}},
        {"negative count",
         R"({"Waves": [{"enemySpawns": [)" + good + "]}, {\"enemySpawns\": [" + good + "," +
             Group(kTemplate, "-2") + "]}]}",
         {1, 1},
         {"Waves[1].enemySpawns[1]: numberEnemy is -2; group skipped"}},
        {"mistyped count keeps its default",
         R"({"Waves": [{"enemySpawns": [)" + Group(kTemplate, R"("five")") + "]}]}",
         {1},
         {"Waves[0].enemySpawns[0]: field 'numberEnemy'"}},
        {"waves not a list", R"({"defaultExp": 250, "Waves": {"wait": 1}})", {}, {"'Waves'"}},
        {"wrong level number", R"({"level": 7, "defaultExp": 250})", {}, {"'level' says 7"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.label);
        log.Clear();
        GameObject* go = Create("Level");
        auto* level = go->AddComponent<LevelWave>();
        const bool clean = level->LoadFromText(c.json, "levels/level_03.json", 3);
        EXPECT_EQ(clean, c.logged.empty());
        // The number passed in wins, even over a file that says 7.
        EXPECT_EQ(level->level, 3);
        // Has to stop the test on a mismatch, because the loop below indexes Waves by the expected
        // sizes.
        ASSERT_EQ(level->Waves.size(), c.groupsPerWave.size());
        for (size_t w = 0; w < c.groupsPerWave.size(); ++w)
            EXPECT_EQ(static_cast<int>(level->Waves[w].enemySpawns.size()), c.groupsPerWave[w]);
        for (const char* fragment : c.logged) EXPECT_TRUE(log.Contains(fragment)) << fragment;
        // Each warning or error must name the level file, so that a bad group can be found. Lines
        // that begin with "Missing template" are let through without it.
        for (const LogCapture::Line& line : log.Lines())
            if (line.level != LogLevel::Info && line.text.find("Missing template") != 0) {
                EXPECT_NE(line.text.find("levels/level_03.json"), std::string::npos) << line.text;
            }
    }
    // What a sound group carries.
    GameObject* go = Create("Level");
    auto* level = go->AddComponent<LevelWave>();
    ASSERT_TRUE(level->LoadFromText(cases[0].json, "levels/level_01.json", 1));
    EXPECT_EQ(level->defaultExp, 250);
    EXPECT_EQ(level->Waves[0].wait, 2.0f);
    EXPECT_EQ(level->Waves[1].wait, 3.0f);  // the default
    const EnemySpawn& group = level->Waves[0].enemySpawns[0];
    EXPECT_EQ(group.wait, 0.5f);
    EXPECT_TRUE(group.enemy);
    EXPECT_EQ(group.numberEnemy, 4);
    EXPECT_EQ(group.rate, 2.0f);
    EXPECT_EQ(group.customHealth, 150);
    EXPECT_EQ(group.customSpeed, 0.0f);
    EXPECT_EQ(group.customAttackDmg, 30.0f);
    // Three sound groups of 4, two in the first wave and one in the second.
    EXPECT_EQ(level->TotalEnemies(), 12);
}

// The shipped levels, read through the prefab the front end creates: named as the map shows
// them, numbered without gaps, the starting experience growing within each world.
TEST_F(LevelCatalogueTest, TheShippedLevelsAreNamedAndRampUpWithinEachWorld) {
    GameObject* prefab = Resources::LoadTemplate("GameLevelSetup");
    ASSERT_NE(prefab, nullptr);
    Instantiate(*prefab);
    GameLevelSetup* setup = GameLevelSetup::Instance;
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->getTotalLevels(), 36);
    // Problems in a level file are logged with its path, so no line with that path means that the
    // shipped files were read without complaint.
    for (const LogCapture::Line& line : log.Lines())
        EXPECT_EQ(line.text.find("levels/level_"), std::string::npos) << line.text;

    // Takes the counts from the text itself, apart from the loader. If a group were skipped on
    // loading, TotalEnemies would fall below this sum.
    const std::regex count(R"("numberEnemy":\s*(\d+))");
    int previousExp = 0;
    for (int n = 1; n <= 36; ++n) {
        SCOPED_TRACE(n);
        const LevelWave* level = setup->levelWaves[static_cast<size_t>(n - 1)].Get();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->level, n);
        EXPECT_EQ(level->gameObject().name(), "Level " + std::to_string(n));
        // A world has 12 levels, so levels 1, 13 and 25 open one: (13 - 1) % 12 is 0. These are
        // not compared with the level before, and experience may drop there.
        if ((n - 1) % 12 != 0) {
            EXPECT_GE(level->defaultExp, previousExp);
        }
        previousExp = level->defaultExp;

        // The spawner's count is what the file says.
        const auto text = AssetDatabase::ReadFile(
            engine().assets().Path("levels/" + GameLevelSetup::LevelFileName(n)));
        ASSERT_TRUE(text);
        int total = 0;
        for (auto it = std::sregex_iterator(text->begin(), text->end(), count);
             it != std::sregex_iterator(); ++it)
            total += std::stoi((*it)[1]);
        EXPECT_EQ(level->TotalEnemies(), total);
    }
}

TEST_F(LevelCatalogueTest, AFolderWithoutLevelFilesIsLogged) {
    GameObject* go = Create("Catalogue");
    go->SetActive(false);
    // The folder must be set while the object is off, because the catalogue reads its files when
    // it is switched on.
    go->AddComponent<GameLevelSetup>()->levelsFolder = "no_such_levels";
    go->SetActive(true);
    ASSERT_NE(GameLevelSetup::Instance, nullptr);
    EXPECT_EQ(GameLevelSetup::Instance->getTotalLevels(), 0);
    EXPECT_TRUE(log.Contains("no level files in content/no_such_levels"));
    GlobalValue::levelPlaying = 1;
    EXPECT_EQ(GameLevelSetup::Instance->GetCurrentLevelExp(), 9999);
}

}  // namespace
}  // namespace parapet
