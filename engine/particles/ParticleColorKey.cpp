/*
 * Hands a colour key's time and colour to Fields by name.
 */
#include "engine/particles/ParticleColorKey.h"

#include "engine/data/Fields.h"

namespace parapet {

void ParticleColorKey::Reflect(Fields& f) {
    f("time", time);
    f("color", color);
}

}  // namespace parapet
