#pragma once

#include <span>

#include "engine/data/Fields.h"

namespace parapet {

// Where live particles stay: in the system's own frame (they follow it as it moves) or in the
// world (they stay where they were born).
enum class ParticleSimulationSpace : int {
    Local = 0,
    World = 1,
};

inline std::span<const EnumName> EnumNames(ParticleSimulationSpace) {
    static constexpr EnumName names[] = {{"Local", 0}, {"World", 1}};
    return names;
}

}  // namespace parapet
