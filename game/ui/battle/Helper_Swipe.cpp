/*
 * Shows a hint object once the camera's x position has stayed unchanged for long enough during
 * play. Start schedules CheckingIdle, which restarts the idle time on each movement and hides the
 * hint again. DontShowAgain stores a preference that makes Awake remove the component in later
 * battles.
 */
#include "game/ui/battle/Helper_Swipe.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/platform/PlayerPrefs.h"
#include "engine/render/Camera.h"
#include "game/battle/GameManager.h"

namespace parapet {

namespace {
constexpr const char* kDontShowAgain = "DontShowAgain";
}

void Helper_Swipe::Awake() {
    if (PlayerPrefs::GetInt(kDontShowAgain, 0) == 1) {
        HideHelper();
        removed = true;
        Destroy(this);
    }
}

void Helper_Swipe::Start() {
    // Awake may have asked for this component's destruction already; the flag keeps Start from
    // scheduling checks even if it still runs.
    if (removed) return;
    // 1.
    if (Camera* camera = Camera::main()) {
        cameraMain = &camera->transform();
        cameraLastPos = camera->transform().position().x;
    }
    // 2.
    InvokeRepeating("CheckingIdle", 5.0f, 0.1f);
    // 3.
    lastMoveTime = Time::time();
    HideHelper();
}

void Helper_Swipe::HideHelper() {
    if (GameObject* hint = helperObj.Get(); hint && hint->activeSelf()) hint->SetActive(false);
}

void Helper_Swipe::CheckingIdle() {
    // 1.
    const GameManager* gm = GameManager::Instance;
    if (!gm || gm->State != GameState::Playing) {
        HideHelper();
        return;
    }
    // 2.
    const Transform* camera = cameraMain.Get();
    // Without a camera the last position is reused, which counts as standing still.
    const float x = camera ? camera->position().x : cameraLastPos;
    if (x != cameraLastPos) {
        cameraLastPos = x;
        lastMoveTime = Time::time();
        HideHelper();
        return;
    }
    // 3.
    if (Time::time() - lastMoveTime > showHelperIfCameraIdle && !isShown) {
        if (GameObject* hint = helperObj.Get()) hint->SetActive(true);
        // Nothing resets this flag, so a hint hidden by a movement or a pause does not come back
        // in this battle. With a limit of 5, a last movement at 12 s brings it up at the first
        // check after 17 s.
        isShown = true;
    }
}

void Helper_Swipe::DontShowAgain() {
    PlayerPrefs::SetInt(kDontShowAgain, 1);
    HideHelper();
    removed = true;
    CancelInvoke();
    Destroy(this);
}

void Helper_Swipe::Reflect(Fields& f) {
    f("showHelperIfCameraIdle", showHelperIfCameraIdle);
    f("helperObj", helperObj);
}

// InvokeRepeating in Start names CheckingIdle by this same string, so the two must change
// together.
void Helper_Swipe::Operations(OperationTable& ops) {
    ops.Add("CheckingIdle", [this] { CheckingIdle(); });
    ops.Add("DontShowAgain", [this] { DontShowAgain(); });
}

}  // namespace parapet
