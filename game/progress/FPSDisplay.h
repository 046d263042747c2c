#pragma once

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"

namespace parapet {

// The performance overlay on its own: keeps its object across scene loads, switches to the
// given resolution in full-screen mode and sets the target frame rate when it starts.
class FPSDisplay final : public Component {
public:
    bool showInfor = true;
    Vector2 resolution{1280, 720};
    int setFPS = 60;
    float deltaTime = 0.0f;

    void Awake() override;
    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;
};

}  // namespace parapet
