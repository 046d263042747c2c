// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/audio/SoundManager.h"

namespace parapet {

void RegisterAudioComponents(ComponentRegistry& registry) {
    registry.Register<SoundManager>("SoundManager");
}

}  // namespace parapet
