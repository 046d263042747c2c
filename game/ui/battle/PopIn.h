#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace parapet {

// Makes an element bounce in when it is shown: from small, past its size, back to rest.
class PopIn final : public Component {
public:
    float duration = 0.35f;  // seconds of unscaled time, so it also plays over a paused battle
    float overshoot = 1.25f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    Vector3 rest{1, 1, 1};
    float age = 0.0f;
};

}  // namespace parapet
