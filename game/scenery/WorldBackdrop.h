#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/scenery/WorldLook.h"

namespace parapet {

class SoundManager;
class SpriteRenderer;

// Dresses the battle in the world of the level being played: swaps the backdrop layers'
// pictures and the battle music when the scene is created, before anything draws or plays.
// Twelve levels make a world: 1-12 the first, 13-24 the second, 25-36 the third.
class WorldBackdrop final : public Component {
public:
    static constexpr int levelsPerWorld = 12;

    std::vector<Ref<SpriteRenderer>> layers;
    std::vector<WorldLook> worlds;  // the first world first
    Ref<SoundManager> soundManager;

    // The world (1-based) of a level, held to the worlds there are.
    static int WorldOfLevel(int level, int worldCount);

    void Awake() override;
    void Reflect(Fields& f) override;
};

}  // namespace parapet
