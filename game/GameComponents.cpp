/*
 * Registers the GameManager and SoundManager component types in a ComponentRegistry, each under
 * its own name string.
 */
#include "game/GameComponents.h"

#include "engine/data/ComponentRegistry.h"
#include "game/audio/SoundManager.h"
#include "game/battle/GameManager.h"

namespace parapet {

void RegisterGameComponents(ComponentRegistry& registry) {
    registry.Register<GameManager>("GameManager");
    registry.Register<SoundManager>("SoundManager");
}

}  // namespace parapet
