#pragma once

#include "engine/core/Component.h"

namespace parapet {

// Developer keys for trying the ends of a battle (only with the developer option): D knocks a
// quarter of the fortress's full health off it, through the same damage operation enemies use;
// V wins the battle as the wave spawner would.
class DeveloperBattleKeys final : public Component {
public:
    float fraction = 0.25f;

    void Update() override;
    void Reflect(Fields& f) override;
};

}  // namespace parapet
