#pragma once

#include "engine/core/Component.h"

namespace parapet {

// Ends a short-lived effect by itself: each time its object is switched on it waits a frame,
// then `destroyAfterTime` seconds, and deactivates the object (a pooled copy goes back to the
// pool) or destroys it. The time is read after that first frame, so whoever just took the
// copy from the pool can still set it with Init.
class AutoDestroy final : public Component {
public:
    bool onlyDisactive = false;
    float destroyAfterTime = 3.0f;

    void Init(float delay) { destroyAfterTime = delay; }

    void OnEnable() override;
    void Reflect(Fields& f) override;

private:
    Routine DestroyAfterTime();
};

}  // namespace parapet
