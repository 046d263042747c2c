/*
 * Eases the main camera toward a target that the player sets by dragging. StartUp runs on past the
 * first frame, takes the camera's own position as the first target and sets allowWorking, without
 * which Update does nothing. Update eases before it reads the mouse, so a drag shows from the next
 * frame on.
 */
#include "game/scenery/CameraController.h"

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Camera.h"
#include "engine/render/Screen.h"
#include "engine/routine/Routine.h"
#include "game/battle/GameManager.h"

namespace parapet {

float CameraController::CameraHalfWidth() const {
    const Camera* camera = Camera::main();
    // At least 1, so a screen height of zero can't divide by zero.
    const int h = std::max(1, Screen::height());
    return camera ? camera->orthographicSize *
                        (static_cast<float>(Screen::width()) / static_cast<float>(h))
                  : 0.0f;
}

float CameraController::ClampToLimits(float x) const {
    const float half = CameraHalfWidth();
    const float lo = limitLeft + half, hi = limitRight - half;
    // The outer max lets lo win: limits -6 and 2 with a half width of 5 give lo = -1 and hi = -3,
    // and the result is -1.
    return std::max(lo, std::min(hi, x));
}

void CameraController::Start() {
    StartCoroutine(StartUp());
}

Routine CameraController::StartUp() {
    // The clamp below reads the orthographic size, which FixedCamera may still set in its own
    // Start.
    co_await NextFrame();
    Camera* camera = Camera::main();
    if (!camera) co_return;
    const Vector3 p = camera->transform().position();
    beginCamreaPosX = p.x;
    target = p;
    target.x = ClampToLimits(target.x);
    allowWorking = true;
}

void CameraController::Update() {
    if (!allowWorking) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    Transform& eye = camera->transform();
    // The fixed step, not the frame time, sets the easing rate.
    eye.SetPosition(
        Vector3::Lerp(eye.position(), target, Mathf::Clamp01(moveSpeed * Time::fixedDeltaTime())));

    if (!GameManager::Instance || GameManager::Instance->State != GameState::Playing) return;
    const float pointerX = Input::mousePosition().x;
    // A waiting press starts a drag only if the button is still held.
    if (!isDragging &&
        (Input::GetMouseButtonDown(0) || (pressWaiting && Input::GetMouseButton(0)))) {
        pressWaiting = false;
        isDragging = true;
        beginX = pointerX;
        beginCamreaPosX = eye.position().x;
    } else if (isDragging && Input::GetMouseButtonUp(0)) {
        isDragging = false;
        // A press in the same frame waits for the next one.
        pressWaiting = Input::GetMouseButtonDown(0);
    } else if (isDragging) {
        const Vector3 p = eye.position();
        // Measured from where the drag began, so nothing adds up over frames: pressed at 500 and
        // now at 300, with distanceScale 1, the target lies 2 units right of beginCamreaPosX.
        target.x = beginCamreaPosX + distanceScale * (beginX - pointerX) * 0.01f;
        target.y = p.y;
        target.z = p.z;
        target.x = ClampToLimits(target.x);
    } else {
        pressWaiting = false;
    }
}

void CameraController::Reflect(Fields& f) {
    f("limitLeft", limitLeft);
    f("limitRight", limitRight);
    f("moveSpeed", moveSpeed);
    f("distanceScale", distanceScale);
    f("beginX", beginX);
    f("beginCamreaPosX", beginCamreaPosX);
    f("isDragging", isDragging);
    f("target", target);
    f("allowWorking", allowWorking);
}

}  // namespace parapet
