#pragma once

#include "engine/core/Component.h"

namespace parapet {

// Pays experience into the running battle when the enemy beside it dies.
class GiveExpWhenDie final : public Component {
public:
    int expMin = 5;
    int expMax = 7;  // exclusive

    void GiveExp();

    void Reflect(Fields& f) override;
};

}  // namespace parapet
