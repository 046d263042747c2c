#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace parapet {

// Moves its object at a steady velocity in game time; with a stop, it waits there and, with
// loop set, starts over from where it began. Scenery (birds, clouds) and stand-ins use it.
class SimpleMover final : public Component {
public:
    Vector2 velocity{-0.55f, 0.0f};
    float stopX = -100000.0f;  // it stops when it passes this x (in the direction it moves)
    bool loop = false;
    float waitAtStop = 1.0f;  // seconds before a loop starts over

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    Vector2 start;
    float waited = 0.0f;
};

}  // namespace parapet
