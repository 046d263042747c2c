#include "game/scenery/FixedCamera.h"

#include <algorithm>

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
    camera->orthographicSize = SizeFor(appliedAspect);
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
    camera->orthographicSize = SizeFor(aspect);
}

// The design width on every screen, but never less than the smallest height the scene needs: on a
// very wide screen the fixed width alone would cut off the ground; there more width shows.
float FixedCamera::SizeFor(float aspect) const {
    return aspect > 0.0f ? std::max(fixedWidth / aspect, minimumOrthographicSize)
                         : orthographicSize;
}

void FixedCamera::Reflect(Fields& f) {
    f("fixedWidth", fixedWidth);
    f("orthographicSize", orthographicSize);
    f("minimumOrthographicSize", minimumOrthographicSize);
}

}  // namespace parapet
