#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "game/battle/EnemyWave.h"

namespace parapet {

class Sprite;

// One level of the catalogue: its number, starting experience, background and waves.
class LevelWave final : public Component {
public:
    int level = 1;
    int defaultExp = 200;
    std::shared_ptr<Sprite> backgroundSprite;
    std::vector<EnemyWave> Waves;

    // Reads a level file (the fields above as one JSON object) as level `levelNumber`. Problems
    // are logged with the file and the place: a group without a usable enemy template or with a
    // negative count is left out, a mistyped value keeps its default, and the rest loads. True
    // when nothing was wrong.
    bool LoadFromText(std::string_view text, std::string_view fileLabel, int levelNumber);

    // Number of enemies the level spawns (groups of 0 or fewer add nothing).
    int TotalEnemies() const;

    void Reflect(Fields& f) override;
};

}  // namespace parapet
