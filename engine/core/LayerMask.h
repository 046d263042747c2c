#pragma once

#include <cstdint>
#include <initializer_list>
#include <string_view>

namespace parapet {

// A set of the 32 layers named in the project settings.
struct LayerMask {
    uint32_t value = 0;

    constexpr LayerMask() = default;
    constexpr explicit LayerMask(uint32_t bits) : value(bits) {}
    constexpr bool Contains(int layer) const {
        return layer >= 0 && layer < 32 && (value & (1u << layer)) != 0;
    }
    constexpr bool operator==(const LayerMask&) const = default;
    constexpr LayerMask operator|(LayerMask o) const { return LayerMask(value | o.value); }

    // -1 for a name the project does not have.
    static int NameToLayer(std::string_view name);
    static std::string_view LayerToName(int layer);
    static LayerMask GetMask(std::initializer_list<std::string_view> names);
    // Every layer but "Ignore Raycast".
    static LayerMask DefaultRaycastLayers();
    static constexpr LayerMask Everything() { return LayerMask(0xffffffffu); }
};

}  // namespace parapet
