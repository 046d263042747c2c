/*
 * Hands a size key's time and factor to Fields by name.
 */
#include "engine/particles/ParticleSizeKey.h"

#include "engine/data/Fields.h"

namespace parapet {

void ParticleSizeKey::Reflect(Fields& f) {
    f("time", time);
    f("size", size);
}

}  // namespace parapet
