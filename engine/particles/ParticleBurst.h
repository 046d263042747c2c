#pragma once

namespace parapet {

class Fields;

// A number of particles emitted at once, `time` seconds into each emission cycle.
struct ParticleBurst {
    float time = 0.0f;
    int count = 10;

    void Reflect(Fields& f);
};

}  // namespace parapet
