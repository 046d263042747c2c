/*
 * Passes a touch on this object to the linked CharacterManager, with the object's own position as
 * the place for the copy. The manager ignores the touch when no button is picked.
 */
#include "game/progress/CharacterSpawnPoint.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "game/progress/CharacterManager.h"

namespace parapet {

void CharacterSpawnPoint::TouchEvent() {
    if (CharacterManager* manager = characterManager.Get())
        manager->SpawnCharacterFromPoint(transform().position());
    else
        Log::Error("CharacterSpawnPoint on '", gameObject().name(),
                   "': characterManager is not set");
}

void CharacterSpawnPoint::Reflect(Fields& f) {
    f("characterManager", characterManager);
}

}  // namespace parapet
