#include "game/scenery/FixedCamera.h"

#include "engine/data/Fields.h"
#include "engine/render/Camera.h"
#include "game/progress/GameMode.h"

namespace parapet {

bool FixedCamera::Apply() {
    GameMode* settings = GameMode::Instance;
    Camera* camera = Camera::main();
    if (!settings || !camera || settings->resolution.y == 0.0f) return false;
    fixedWidth = orthographicSize * (settings->resolution.x / settings->resolution.y);
    appliedAspect = camera->aspect();
    camera->orthographicSize = fixedWidth / appliedAspect;
    applied = true;
    return true;
}

void FixedCamera::Awake() {
    Apply();
}

// The settings object may wake after this one in the first scene.
void FixedCamera::Start() {
    if (!applied) Apply();
}

void FixedCamera::LateUpdate() {
    if (!applied) return;
    Camera* camera = Camera::main();
    if (!camera) return;
    const float aspect = camera->aspect();
    if (aspect == appliedAspect) return;
    appliedAspect = aspect;
    camera->orthographicSize = fixedWidth / aspect;
}

void FixedCamera::Reflect(Fields& f) {
    f("fixedWidth", fixedWidth);
    f("orthographicSize", orthographicSize);
}

}  // namespace parapet
