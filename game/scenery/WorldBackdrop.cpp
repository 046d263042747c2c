/*
 * Finds the world of the level being played and puts its pictures and music into the scene's
 * layers and sound manager, once, in Awake. Whatever a world leaves empty stays as the scene has
 * it.
 */
#include "game/scenery/WorldBackdrop.h"

#include <algorithm>

#include "engine/audio/AudioClip.h"
#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/SoundManager.h"
#include "game/progress/GlobalValue.h"

namespace parapet {

int WorldBackdrop::WorldOfLevel(int level, int worldCount) {
    if (worldCount < 1) return 1;
    // Levels count from 1, hence the shift: 12 gives 11 / 12 + 1 = 1, and 13 gives 2. With three
    // worlds, level 40 gives 4 and is held to 3.
    const int world = (std::max(level, 1) - 1) / levelsPerWorld + 1;
    return std::min(world, worldCount);
}

void WorldBackdrop::Awake() {
    if (worlds.empty()) return;
    const int world = WorldOfLevel(GlobalValue::levelPlaying, static_cast<int>(worlds.size()));
    // In range because the list isn't empty and WorldOfLevel returns 1 to its size.
    const WorldLook& look = worlds[static_cast<size_t>(world - 1)];
    if (look.sprites.size() > layers.size())
        Log::Warning("WorldBackdrop: world ", world, " has ", look.sprites.size(), " pictures for ",
                     layers.size(), " layers; the extra ones are unused");
    for (size_t i = 0; i < layers.size() && i < look.sprites.size(); ++i) {
        if (!look.sprites[i]) continue;
        if (SpriteRenderer* layer = layers[i].Get()) layer->SetSprite(look.sprites[i]);
    }
    // Set before the sound manager starts its track.
    if (look.music)
        if (SoundManager* sm = soundManager.Get()) sm->musicsGame = look.music;
}

void WorldBackdrop::Reflect(Fields& f) {
    f("layers", layers);
    f("worlds", worlds);
    f("soundManager", soundManager);
}

}  // namespace parapet
