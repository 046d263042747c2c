#pragma once

#include "game/sim/BattleStrategy.h"

namespace parapet {

// Buys the wall slot's archer and each upgrade of it as soon as the battle's experience allows,
// and nothing else.
class GreedyStrategy : public BattleStrategy {
public:
    std::string_view Name() const override { return "greedy"; }

protected:
    void Decide() override;
};

}  // namespace parapet
