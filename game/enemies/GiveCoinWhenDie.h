#pragma once

#include "engine/core/Component.h"

namespace parapet {

// Pays coins into the saved progress when the enemy beside it dies.
class GiveCoinWhenDie final : public Component {
public:
    int coinGiveMin = 5;
    int coinGiveMax = 10;  // exclusive

    void GiveCoin();

    void Reflect(Fields& f) override;
};

}  // namespace parapet
