#pragma once

#include <cstdint>
#include <span>

#include "engine/data/Fields.h"

namespace parapet {

// How an enemy attacks; the grounded enemy shows the matching weapon.
enum class ATTACKTYPE : int32_t {
    RANGE = 0,
    MELEE = 1,
    THROW = 2,
    NONE = 3,
};

inline std::span<const EnumName> EnumNames(ATTACKTYPE) {
    static constexpr EnumName names[] = {{"RANGE", 0}, {"MELEE", 1}, {"THROW", 2}, {"NONE", 3}};
    return names;
}

}  // namespace parapet
