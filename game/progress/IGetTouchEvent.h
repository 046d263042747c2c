#pragma once

namespace parapet {

// Scene objects that react when the player touches them in the battle world.
class IGetTouchEvent {
public:
    virtual ~IGetTouchEvent() = default;
    virtual void TouchEvent() = 0;
};

}  // namespace parapet
