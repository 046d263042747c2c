#pragma once

#include <cstdint>
#include <span>

#include "engine/data/Fields.h"

namespace parapet {

// How the body leaves at death: death clip then gone, gone at once, or blown up.
enum class DIEBEHAVIOR : int32_t {
    NORMAL = 0,
    DESTROY = 1,
    BLOWUP = 2,
};

inline std::span<const EnumName> EnumNames(DIEBEHAVIOR) {
    static constexpr EnumName names[] = {{"NORMAL", 0}, {"DESTROY", 1}, {"BLOWUP", 2}};
    return names;
}

}  // namespace parapet
