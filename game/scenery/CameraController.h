#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace parapet {

class Routine;

// Lets the player drag the battle view sideways within [limitLeft, limitRight] and eases the
// main camera toward where it was dragged. Dragging works only while the battle is playing;
// easing goes on in every state.
class CameraController final : public Component {
public:
    float limitLeft = -6.0f;
    float limitRight = 1000.0f;
    float moveSpeed = 2.0f;
    float distanceScale = 1.0f;
    float beginX = 0.0f;
    float beginCamreaPosX = 0.0f;
    bool isDragging = false;
    Vector3 target{-1.0f, 0.0f, 0.0f};
    bool allowWorking = false;

    // Half the visible width: orthographic size times the screen's aspect ratio.
    float CameraHalfWidth() const;

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    Routine StartUp();
    // Clamps into [lo, hi]; a range turned inside out (a level narrower than the view) gives lo.
    float ClampToLimits(float x) const;

    bool pressWaiting = false;  // a press that came in the frame a drag ended
};

}  // namespace parapet
