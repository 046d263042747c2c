#pragma once

#include <optional>
#include <string_view>

namespace parapet {

// The saved upgrades a simulated battle starts with: a fresh save, what the coins of the levels
// before it buy, or everything the shop sells.
enum class UpgradeLevel { None, Expected, Max };

inline std::string_view UpgradeLevelName(UpgradeLevel u) {
    switch (u) {
        case UpgradeLevel::None:
            return "none";
        case UpgradeLevel::Expected:
            return "expected";
        case UpgradeLevel::Max:
            return "max";
    }
    return "none";
}

inline std::optional<UpgradeLevel> UpgradeLevelFromName(std::string_view name) {
    for (UpgradeLevel u : {UpgradeLevel::None, UpgradeLevel::Expected, UpgradeLevel::Max})
        if (UpgradeLevelName(u) == name) return u;
    return std::nullopt;
}

}  // namespace parapet
