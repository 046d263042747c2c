#pragma once

#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/physics/Collider2D.h"

namespace parapet {

// What a ray or circle cast found. A hit that started inside a collider has distance 0, the
// cast's origin as point (a circle cast: the contact point) and the normal against the cast.
struct RaycastHit2D {
    Ref<Collider2D> collider;
    Vector2 point;
    Vector2 normal;
    float distance = 0.0f;
    float fraction = 0.0f;  // of the cast's length

    // True when the cast found a collider (and it still exists).
    explicit operator bool() const { return static_cast<bool>(collider); }
    Transform* transform() const {
        Collider2D* c = collider.Get();
        return c ? &c->transform() : nullptr;
    }
};

}  // namespace parapet
