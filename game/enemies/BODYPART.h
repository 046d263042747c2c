#pragma once

#include <cstdint>
#include <span>

#include "engine/data/Fields.h"

namespace parapet {

// Which part of a body a hit landed on; attackers that do not tell pass NONE.
enum class BODYPART : int32_t {
    NONE = 0,
    HEAD = 1,
    BODY = 2,
    LEG_LEFT = 3,
    LEG_RIGHT = 4,
    KNEE_LEFT = 5,
    KNEE_RIGHT = 6,
};

inline std::span<const EnumName> EnumNames(BODYPART) {
    static constexpr EnumName names[] = {{"NONE", 0},      {"HEAD", 1},      {"BODY", 2},
                                         {"LEG_LEFT", 3},  {"LEG_RIGHT", 4}, {"KNEE_LEFT", 5},
                                         {"KNEE_RIGHT", 6}};
    return names;
}

}  // namespace parapet
