#pragma once

#include "engine/core/Component.h"

namespace parapet {

// Switches a particle effect off once it has played out: each time its object is switched on,
// it looks every half second whether the particle system there (its children's included) is
// still alive, and when it is not, deactivates the object (back to the pool) or destroys it.
class AutoDisableParticleSystemHelper final : public Component {
public:
    bool OnlyDeactivate = true;

    void OnEnable() override;
    void Reflect(Fields& f) override;

private:
    Routine CheckIfAlive();
};

}  // namespace parapet
