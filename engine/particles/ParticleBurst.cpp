/*
 * Hands a burst's time and count to Fields by name.
 */
#include "engine/particles/ParticleBurst.h"

#include "engine/data/Fields.h"

namespace parapet {

void ParticleBurst::Reflect(Fields& f) {
    f("time", time);
    f("count", count);
}

}  // namespace parapet
