#pragma once

#include <cstdint>
#include <span>

#include "engine/data/Fields.h"

namespace parapet {

// The kind of mover; a classification set per enemy, nothing branches on it.
enum class ENEMYTYPE : int32_t {
    ONGROUND = 0,
    INWATER = 1,
    FLY = 2,
};

inline std::span<const EnumName> EnumNames(ENEMYTYPE) {
    static constexpr EnumName names[] = {{"ONGROUND", 0}, {"INWATER", 1}, {"FLY", 2}};
    return names;
}

}  // namespace parapet
