#pragma once

#include "engine/core/Vector2.h"

namespace parapet {

class GameObject;

// Taps the way a player's finger makes them: a press queued on the engine's input, released a
// frame later, at a screen point. Screen points are pixels, origin bottom-left, as the window
// reports them; world points go through the main camera, screen elements through their rect.
class TouchInput {
public:
    TouchInput() = delete;

    static void TapScreen(Vector2 screenPoint);
    // False without a main camera.
    static bool TapWorld(Vector2 worldPoint);
    // The centre of the element's rect after the last layout; false when it has no rect or is
    // not shown.
    static bool TapElement(const GameObject& element);
};

}  // namespace parapet
