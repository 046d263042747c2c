#pragma once

#include <cstdint>
#include <span>

#include "engine/data/Fields.h"

namespace parapet {

// How many arrows an archer type looses per shot.
enum class NumberArrow : int32_t {
    Single = 0,
    Double = 1,
};

inline std::span<const EnumName> EnumNames(NumberArrow) {
    static constexpr EnumName names[] = {{"Single", 0}, {"Double", 1}};
    return names;
}

}  // namespace parapet
