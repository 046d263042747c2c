#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/physics/RaycastHit2D.h"

namespace parapet {

class IGetTouchEvent;

// Hands a touch on the battle world to every touchable object under it. Only a press that
// starts this frame counts, and only on the world: a press on a screen element that catches
// touches, or any press while the game is paused, reaches nothing. Each object hears a touch
// once, however many of its colliders lie under the point.
class GetTouchListener final : public Component {
public:
    void Update() override;

private:
    std::vector<RaycastHit2D> hits;
    std::vector<IGetTouchEvent*> touched;  // this touch's receivers, each once
};

}  // namespace parapet
