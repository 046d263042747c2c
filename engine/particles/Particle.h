#pragma once

#include "engine/core/Vector2.h"

namespace parapet {

// One live particle, in the system's simulation space (its own frame or the world's).
struct Particle {
    Vector2 position;
    Vector2 velocity;
    float age = 0.0f;
    float lifetime = 1.0f;
    float size = 1.0f;      // times the sprite's own size
    float rotation = 0.0f;  // degrees
    float spin = 0.0f;      // degrees per second
};

}  // namespace parapet
