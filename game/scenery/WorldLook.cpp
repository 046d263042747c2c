/*
 * Names a world's pictures and music as fields for its data.
 */
#include "game/scenery/WorldLook.h"

#include "engine/audio/AudioClip.h"
#include "engine/data/Fields.h"
#include "engine/render/Sprite.h"

namespace parapet {

void WorldLook::Reflect(Fields& f) {
    f("sprites", sprites);
    f("music", music);
}

}  // namespace parapet
