/*
 * Names the five states a battle can be in and pairs each with the text and number the field code
 * works with.
 */
#pragma once

#include <array>
#include <span>

#include "engine/data/Fields.h"

namespace parapet {

// The battle's state.
enum class GameState : int { Menu = 0, Playing = 1, GameOver = 2, Success = 3, Pause = 4 };

inline std::span<const EnumName> EnumNames(GameState) {
    static constexpr std::array<EnumName, 5> names = {
        {{"Menu", 0}, {"Playing", 1}, {"GameOver", 2}, {"Success", 3}, {"Pause", 4}}};
    return names;
}

}  // namespace parapet
