#pragma once

#include <cstdint>

namespace parapet {

class Fields;

// One rung of an archer type's upgrade ladder, bought with coins in the shop.
struct UpgradeStep {
    int32_t price = 0;            // coins
    int32_t rangeDamageStep = 0;  // added to both ends of the damage range
    int32_t criticalStep = 0;     // percentage points added to the critical-hit percent

    void Reflect(Fields& f);
};

}  // namespace parapet
