#pragma once

#include <cstdint>
#include <span>

#include "engine/data/Fields.h"

namespace parapet {

// An enemy's behaviour state. Only WALK makes a grounded enemy move.
enum class ENEMYSTATE : int32_t {
    SPAWNING = 0,
    IDLE = 1,
    ATTACK = 2,
    WALK = 3,
    HIT = 4,
    DEATH = 5,
};

inline std::span<const EnumName> EnumNames(ENEMYSTATE) {
    static constexpr EnumName names[] = {{"SPAWNING", 0}, {"IDLE", 1}, {"ATTACK", 2},
                                         {"WALK", 3},     {"HIT", 4},  {"DEATH", 5}};
    return names;
}

}  // namespace parapet
