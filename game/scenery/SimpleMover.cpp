/*
 * Moves the object until its x passes stopX, then, when looping, waits and puts it back at its
 * start.
 */
#include "game/scenery/SimpleMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"

namespace parapet {

void SimpleMover::Start() {
    const Vector3 p = transform().position();
    start = {p.x, p.y};
}

void SimpleMover::Update() {
    Vector3 p = transform().position();
    // The sign of velocity.x decides which side counts as passed; zero is treated like moving
    // right.
    const bool passed = velocity.x < 0 ? p.x <= stopX : p.x >= stopX;
    if (!passed) {
        transform().SetPosition(p + Vector3(velocity.x, velocity.y, 0) * Time::deltaTime());
        return;
    }
    if (!loop) return;
    waited += Time::deltaTime();
    if (waited < waitAtStop) return;
    waited = 0.0f;
    // Only x and y were stored, so the current depth is kept.
    transform().SetPosition({start.x, start.y, p.z});
}

void SimpleMover::Reflect(Fields& f) {
    f("velocity", velocity);
    f("stopX", stopX);
    f("loop", loop);
    f("waitAtStop", waitAtStop);
}

}  // namespace parapet
