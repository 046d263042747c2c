/*
 * Names the area powers and gives their numbers and texts.
 */
#pragma once

#include <cstdint>
#include <span>

#include "engine/data/Fields.h"

namespace parapet {

// The player's three area powers.
enum class AffectZoneType : int32_t {
    Lighting = 0,
    Frozen = 1,
    Poison = 2,
};

inline std::span<const EnumName> EnumNames(AffectZoneType) {
    // Must be kept in step with the enum by hand; static storage keeps the returned span valid.
    static constexpr EnumName names[] = {{"Lighting", 0}, {"Frozen", 1}, {"Poison", 2}};
    return names;
}

}  // namespace parapet
