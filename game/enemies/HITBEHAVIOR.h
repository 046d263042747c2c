#pragma once

#include <cstdint>
#include <span>

#include "engine/data/Fields.h"

namespace parapet {

// How a body reacts to a hit.
enum class HITBEHAVIOR : int32_t {
    NONE = 0,
    CANKNOCKBACK = 1,
};

inline std::span<const EnumName> EnumNames(HITBEHAVIOR) {
    static constexpr EnumName names[] = {{"NONE", 0}, {"CANKNOCKBACK", 1}};
    return names;
}

}  // namespace parapet
