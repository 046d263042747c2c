#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/battle/EnemyWave.h"
#include "game/battle/ILevelCatalogue.h"
#include "game/battle/LevelWave.h"

namespace parapet {

// The game's levels, kept across scene loads: the world map and every battle consult the same
// one. Each level is a data file (levels/level_01.json, level_02.json, ...), read into a child
// object carrying a LevelWave when the catalogue is created; numbering stops at the first
// missing file. Lookups are for the level being played, GlobalValue::levelPlaying.
class GameLevelSetup final : public Component, public ILevelCatalogue {
public:
    static inline GameLevelSetup* Instance = nullptr;
    static constexpr int kMaxLevels = 999;

    // One entry per level, in level order. Scene data may list LevelWave objects here instead;
    // the files are read only when it is empty.
    std::vector<Ref<LevelWave>> levelWaves;
    // Content folder of the level files.
    std::string levelsFolder = "levels";

    // The waves of the level being played; nullptr when the catalogue has no such level.
    const std::vector<EnemyWave>* GetLevelWave() const;
    // Its starting experience; 9999 when the catalogue has no such level.
    int GetCurrentLevelExp() override;
    // Its background picture; nullptr when the catalogue has no such level.
    std::shared_ptr<Sprite> GetBackground() const;
    int getTotalLevels() const;
    // True while the last level is played (levels are numbered 1 to n without gaps).
    bool isFinalLevel() const;

    // "level_07.json" for 7.
    static std::string LevelFileName(int level);

    void Awake() override;
    void OnDestroy() override;
    void Reflect(Fields& f) override;

private:
    // The first entry whose level is the one being played.
    LevelWave* CurrentLevel() const;
    void LoadLevelFiles();
};

}  // namespace parapet
