#pragma once

#include "game/sim/BattleStrategy.h"

namespace parapet {

// Never spends: the wall and whatever the level starts with hold the road alone.
class IdleStrategy final : public BattleStrategy {
public:
    std::string_view Name() const override { return "idle"; }

protected:
    void Decide() override {}
};

}  // namespace parapet
