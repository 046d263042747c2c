/*
 * Turns the object by a fixed step each frame until the stop-moving events set isStop.
 */
#include "game/scenery/RotateAround.h"

#include <cmath>

#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace parapet {

void RotateAround::Update() {
    if (isStop) return;
    // The sign of speed is dropped, so rotateType alone picks the direction.
    const float step = std::fabs(speed);
    transform().Rotate({0.0f, 0.0f, rotateType == Type::CClk ? step : -step});
}

void RotateAround::IOnStopMovingOn() {
    isStop = true;
    Log::Info("IOnStopMovingOn");
}

void RotateAround::IOnStopMovingOff() {
    isStop = false;
}

void RotateAround::Reflect(Fields& f) {
    f("rotateType", rotateType);
    f("speed", speed);
    f("isStop", isStop);
}

}  // namespace parapet
