#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"

namespace parapet {

class Controller2D;
class GameObject;

// Puffs dust where a figure coming down from the sky first touches the ground: a paratrooper's
// landing. It watches the body's controller for the first frame it stands on something after
// being in the air; a figure that starts on the ground never puffs. Armed again each time the
// object is switched on, so a pooled copy lands again.
class LandingDust final : public Component {
public:
    Ref<GameObject> dustFX;  // a pooled effect template
    Vector2 offset;          // from the body's feet

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void Reflect(Fields& f) override;

private:
    Controller2D* controller = nullptr;
    bool airborne = false;
    bool landed = false;
};

}  // namespace parapet
