#pragma once

namespace parapet {

class Fields;

// A size factor at a point of a particle's life (0 at birth, 1 at death).
struct ParticleSizeKey {
    float time = 0.0f;
    float size = 1.0f;

    void Reflect(Fields& f);
};

}  // namespace parapet
