/*
 * Ways an enemy can start, plus a table pairing each name with its number; a new value needs an
 * entry in both places.
 */
#pragma once

#include <cstdint>
#include <span>

#include "engine/data/Fields.h"

namespace parapet {

// How an enemy enters the battle.
enum class STARTBEHAVIOR : int32_t {
    NONE = 0,
    BURROWUP = 1,
    PARACHUTE = 2,
    WALK_RIGHT = 3,
    WALK_LEFT = 4,
};

inline std::span<const EnumName> EnumNames(STARTBEHAVIOR) {
    static constexpr EnumName names[] = {
        {"NONE", 0}, {"BURROWUP", 1}, {"PARACHUTE", 2}, {"WALK_RIGHT", 3}, {"WALK_LEFT", 4}};
    return names;
}

}  // namespace parapet
