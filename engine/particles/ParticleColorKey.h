#pragma once

#include "engine/core/Color.h"

namespace parapet {

class Fields;

// A colour at a point of a particle's life (0 at birth, 1 at death).
struct ParticleColorKey {
    float time = 0.0f;
    Color color;

    void Reflect(Fields& f);
};

}  // namespace parapet
