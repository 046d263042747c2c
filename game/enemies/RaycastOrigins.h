#pragma once

#include "engine/core/Vector2.h"

namespace parapet {

// The corners of a body's box, shrunk by the skin width: where its rays start.
struct RaycastOrigins {
    Vector2 topLeft;
    Vector2 topRight;
    Vector2 bottomLeft;
    Vector2 bottomRight;
};

}  // namespace parapet
