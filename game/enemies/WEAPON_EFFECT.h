#pragma once

#include <cstdint>
#include <span>

#include "engine/data/Fields.h"

namespace parapet {

// The status effect a weapon applies to an enemy it hits.
enum class WEAPON_EFFECT : int32_t {
    NONE = 0,      // plain damage
    POISON = 1,    // chance-based poison over time
    FREEZE = 2,    // chance-based freeze for a time
    LIGHTING = 3,  // always a short lightning stun
};

inline std::span<const EnumName> EnumNames(WEAPON_EFFECT) {
    static constexpr EnumName names[] = {
        {"NONE", 0}, {"POISON", 1}, {"FREEZE", 2}, {"LIGHTING", 3}};
    return names;
}

}  // namespace parapet
