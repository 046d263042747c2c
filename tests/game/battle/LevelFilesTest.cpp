#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ObjectCloner.h"
#include "game/battle/GameLevelSetup.h"
#include "game/battle/LevelWave.h"
#include "game/enemies/Enemy.h"
#include "game/progress/GlobalValue.h"
#include "game/scenery/WorldBackdrop.h"
#include "tests/support/EngineFixture.h"

namespace parapet {
namespace {

constexpr int kWorlds = 3;
constexpr const char* kWorldNames[kWorlds] = {"Green Meadows", "Burning Sands", "Frozen Night"};
constexpr const char* kWorldBosses[kWorlds] = {"EnemyBoss", "EnemyBossDesert", "EnemyBossNight"};

// Every level file in content, found by listing the folder (not by the catalogue, which stops
// at the first gap), so a stray or misnumbered file is seen too.
std::vector<std::filesystem::path> ShippedLevelFiles(const std::string& contentRoot) {
    std::vector<std::filesystem::path> files;
    for (const auto& entry : std::filesystem::directory_iterator(contentRoot + "/levels"))
        if (entry.is_regular_file() && entry.path().extension() == ".json")
            files.push_back(entry.path());
    std::sort(files.begin(), files.end());
    return files;
}

// The names of the templates a level's groups copy, wave by wave.
std::vector<std::vector<std::string>> EnemiesByWave(const LevelWave& level) {
    std::vector<std::vector<std::string>> names;
    for (const EnemyWave& wave : level.Waves) {
        names.emplace_back();
        for (const EnemySpawn& group : wave.enemySpawns)
            names.back().push_back(group.enemy ? group.enemy.Get()->name() : "(none)");
    }
    return names;
}

class LevelFilesTest : public test::EngineFixture {
protected:
    LevelFilesTest() { GlobalValue::ResetRunValues(); }
    ~LevelFilesTest() override { GlobalValue::ResetRunValues(); }

    GameLevelSetup* ShippedCatalogue() {
        GameObject* prefab = Resources::LoadTemplate("GameLevelSetup");
        if (!prefab) return nullptr;
        Instantiate(*prefab);
        return GameLevelSetup::Instance;
    }
};

TEST_F(LevelFilesTest, EveryLevelFileLoadsCleanAndCopiesOnlyEnemyTemplates) {
    const std::vector<std::filesystem::path> files = ShippedLevelFiles(ContentRoot());
    ASSERT_FALSE(files.empty());
    for (size_t i = 0; i < files.size(); ++i) {
        const std::string name = files[i].filename().string();
        const int number = static_cast<int>(i) + 1;
        SCOPED_TRACE(name);
        // Numbered 1 to n without gaps, or the catalogue would stop short of some of them.
        EXPECT_EQ(name, GameLevelSetup::LevelFileName(number));
        const auto text = AssetDatabase::ReadFile(files[i].string());
        ASSERT_TRUE(text);
        // The first line says which world and level the file is and what it brings in.
        const int world = WorldBackdrop::WorldOfLevel(number, kWorlds);
        const std::string header = text->substr(0, text->find('\n'));
        EXPECT_EQ(header.rfind("// ", 0), 0u) << header;
        EXPECT_NE(header.find(kWorldNames[world - 1]), std::string::npos) << header;
        EXPECT_NE(header.find("level " + std::to_string(number)), std::string::npos) << header;

        log.Clear();
        GameObject* go = Create("Level");
        auto* level = go->AddComponent<LevelWave>();
        EXPECT_TRUE(level->LoadFromText(*text, "levels/" + name, number));
        EXPECT_EQ(log.ErrorCount(), 0);
        for (const LogCapture::Line& line : log.Lines())
            EXPECT_EQ(line.level, LogLevel::Info) << line.text;

        EXPECT_FALSE(level->Waves.empty());
        EXPECT_GT(level->defaultExp, 0);
        for (const EnemyWave& wave : level->Waves)
            for (const EnemySpawn& group : wave.enemySpawns) {
                ASSERT_TRUE(group.enemy);
                const GameObject* enemy = group.enemy.Get();
                EXPECT_EQ(enemy->name().rfind("Enemy", 0), 0u) << enemy->name();
                EXPECT_NE(enemy->GetComponent<Enemy>(), nullptr) << enemy->name();
                EXPECT_GT(group.numberEnemy, 0) << enemy->name();
                EXPECT_GT(group.rate, 0.0f) << enemy->name();
                EXPECT_GE(group.wait, 0.0f) << enemy->name();
            }
        Object::Destroy(go);
        Step();
    }
}

TEST_F(LevelFilesTest, TheCatalogueHoldsThreeWorldsOfTwelveEachEndingWithItsBoss) {
    GameLevelSetup* setup = ShippedCatalogue();
    ASSERT_NE(setup, nullptr);
    ASSERT_EQ(setup->getTotalLevels(), kWorlds * WorldBackdrop::levelsPerWorld);
    EXPECT_EQ(static_cast<size_t>(setup->getTotalLevels()),
              ShippedLevelFiles(ContentRoot()).size());

    std::set<std::string> seen;  // kinds met on the levels played so far
    int previousTotal = 0;
    for (int n = 1; n <= setup->getTotalLevels(); ++n) {
        SCOPED_TRACE(n);
        const LevelWave* level = setup->levelWaves[static_cast<size_t>(n - 1)].Get();
        ASSERT_NE(level, nullptr);
        EXPECT_EQ(level->level, n);
        const int world = WorldBackdrop::WorldOfLevel(n, kWorlds);
        const bool firstOfWorld = (n - 1) % WorldBackdrop::levelsPerWorld == 0;
        const bool lastOfWorld = n % WorldBackdrop::levelsPerWorld == 0;
        const std::vector<std::vector<std::string>> waves = EnemiesByWave(*level);
        ASSERT_FALSE(waves.empty());

        // New kinds come one at a time, so each can be learnt before the next.
        std::set<std::string> fresh;
        for (const auto& wave : waves)
            for (const std::string& kind : wave)
                if (!seen.count(kind)) fresh.insert(kind);
        EXPECT_LE(fresh.size(), 1u) << "new here: " << *fresh.begin() << " and " << *fresh.rbegin();
        seen.insert(fresh.begin(), fresh.end());

        // A world's boss comes in the last wave of its last level, and nowhere in another world.
        const std::vector<std::string>& lastWave = waves.back();
        const bool bossLast =
            std::count(lastWave.begin(), lastWave.end(), kWorldBosses[world - 1]) > 0;
        if (lastOfWorld) {
            EXPECT_TRUE(bossLast) << kWorldBosses[world - 1];
        }
        for (int other = 0; other < kWorlds; ++other) {
            if (other == world - 1) continue;
            for (const auto& wave : waves) {
                EXPECT_EQ(std::count(wave.begin(), wave.end(), kWorldBosses[other]), 0)
                    << kWorldBosses[other];
            }
        }

        // Within a world the waves grow denser: never fewer enemies than the level before.
        const int total = level->TotalEnemies();
        if (!firstOfWorld) {
            EXPECT_GE(total, previousTotal);
        }
        previousTotal = total;

        GlobalValue::levelPlaying = n;
        EXPECT_EQ(setup->isFinalLevel(), n == setup->getTotalLevels());
    }
    // The later worlds bring kinds of their own.
    for (const char* kind : {"EnemyDuneRunner", "EnemySandThrower", "EnemyFireBomber", "EnemyGhoul",
                             "EnemyIronBrute", "EnemyFrostShaman"})
        EXPECT_TRUE(seen.count(kind)) << kind;
}

// The battle load benchmark plays the last level as the heaviest: it must hold the most enemies.
TEST_F(LevelFilesTest, TheLastLevelIsTheDensest) {
    GameLevelSetup* setup = ShippedCatalogue();
    ASSERT_NE(setup, nullptr);
    ASSERT_GT(setup->getTotalLevels(), 1);
    const LevelWave* last = setup->levelWaves.back().Get();
    ASSERT_NE(last, nullptr);
    for (const Ref<LevelWave>& entry : setup->levelWaves)
        if (entry.Get() != last) {
            EXPECT_LT(entry.Get()->TotalEnemies(), last->TotalEnemies()) << entry.Get()->level;
        }
}

}  // namespace
}  // namespace parapet
