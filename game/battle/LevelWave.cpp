/*
 * Loads one level from text through its reflected fields, then corrects the level number and drops
 * groups that cannot be spawned. The result tells LevelHotReload whether the data may replace the
 * kept level's.
 */
#include "game/battle/LevelWave.h"

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/data/SceneLoader.h"
#include "engine/render/Sprite.h"

namespace parapet {

void LevelWave::Reflect(Fields& f) {
    f("level", level);
    f("defaultExp", defaultExp);
    f("backgroundSprite", backgroundSprite);
    f("Waves", Waves);
}

bool LevelWave::LoadFromText(std::string_view text, std::string_view fileLabel, int levelNumber) {
    // Emptied first, so a file that names no waves leaves none behind from an earlier load.
    Waves.clear();
    level = levelNumber;
    bool clean = SceneLoader::ApplyFields(text, fileLabel, *this);
    if (level != levelNumber) {
        Log::Warning(fileLabel, ": 'level' says ", level, " but the file is level ", levelNumber,
                     "; the file's number counts");
        level = levelNumber;
        clean = false;
    }

    // Kept groups stay in file order, while messages use the index from the file: if group 1 of 0
    // to 2 is dropped, a problem in group 2 is still reported as 2.
    for (size_t w = 0; w < Waves.size(); ++w) {
        std::vector<EnemySpawn>& groups = Waves[w].enemySpawns;
        std::vector<EnemySpawn> kept;
        kept.reserve(groups.size());
        for (size_t g = 0; g < groups.size(); ++g) {
            const EnemySpawn& group = groups[g];
            if (!group.enemy) {
                Log::Error(fileLabel, ": Waves[", w, "].enemySpawns[", g,
                           "]: no usable enemy template; group skipped");
            } else if (group.numberEnemy < 0) {
                Log::Error(fileLabel, ": Waves[", w, "].enemySpawns[", g, "]: numberEnemy is ",
                           group.numberEnemy, "; group skipped");
            } else {
                // A count of 0 is accepted; it spawns nothing and does not spoil the result.
                kept.push_back(group);
                continue;
            }
            clean = false;
        }
        groups = std::move(kept);
    }
    return clean;
}

int LevelWave::TotalEnemies() const {
    int total = 0;
    for (const EnemyWave& wave : Waves)
        for (const EnemySpawn& group : wave.enemySpawns)
            if (group.numberEnemy > 0) total += group.numberEnemy;
    return total;
}

}  // namespace parapet
