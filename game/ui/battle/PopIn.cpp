/*
 * Scales an element by a factor of its resting size, which Awake must read before OnEnable shrinks
 * it; each enabling restarts the bounce.
 */
#include "game/ui/battle/PopIn.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/data/Fields.h"

namespace parapet {

void PopIn::Awake() {
    rest = transform().localScale();
}

void PopIn::OnEnable() {
    age = 0.0f;
    transform().SetLocalScale(rest * 0.2f);
}

void PopIn::Update() {
    if (age >= duration) return;
    age += Time::unscaledDeltaTime();
    // With the defaults the factor is 0.725 at t = 0.3, peaks at 1.25 at 0.6 and ends at 1.
    const float t = duration > 0.0f ? std::min(1.0f, age / duration) : 1.0f;
    // Up to the overshoot in the first 60 %, then settle.
    const float s = t < 0.6f ? 0.2f + (overshoot - 0.2f) * (t / 0.6f)
                             : overshoot + (1.0f - overshoot) * ((t - 0.6f) / 0.4f);
    transform().SetLocalScale(rest * s);
}

void PopIn::Reflect(Fields& f) {
    f("duration", duration);
    f("overshoot", overshoot);
}

}  // namespace parapet
