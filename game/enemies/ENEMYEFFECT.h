#pragma once

#include <cstdint>
#include <span>

#include "engine/data/Fields.h"

namespace parapet {

// The status effect in force; at most one at a time. EXPLOSION is set only at a blow-up death.
enum class ENEMYEFFECT : int32_t {
    NONE = 0,
    BURNING = 1,
    FREEZE = 2,
    SHOKING = 3,
    POISON = 4,
    EXPLOSION = 5,
};

inline std::span<const EnumName> EnumNames(ENEMYEFFECT) {
    static constexpr EnumName names[] = {{"NONE", 0},    {"BURNING", 1}, {"FREEZE", 2},
                                         {"SHOKING", 3}, {"POISON", 4},  {"EXPLOSION", 5}};
    return names;
}

}  // namespace parapet
