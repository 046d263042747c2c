#pragma once

#include "engine/core/Component.h"

namespace parapet {

// A developer's key for trying the end of a battle: with the developer option, D knocks a quarter
// of the fortress's full health off it (through the same damage operation enemies use).
class DeveloperDamageKey final : public Component {
public:
    float fraction = 0.25f;

    void Update() override;
    void Reflect(Fields& f) override;
};

}  // namespace parapet
