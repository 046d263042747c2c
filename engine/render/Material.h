#pragma once

#include <memory>

#include "engine/core/Color.h"

namespace parapet {

// How a sprite renderer's picture is drawn: a colour that multiplies the renderer's own tint.
// Shared between the renderers that use it, so fading a material fades all of them.
class Material {
public:
    Color color = Color::white();
};

}  // namespace parapet
