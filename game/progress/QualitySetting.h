#pragma once

#include <string_view>

namespace parapet {

// The picture quality, for slow phones. Low halves the particles every effect makes and leaves
// out the far parallax layers behind the battle; high shows everything. Saved with the other
// settings under "Quality" (0 low, 1 high; high when absent).
class QualitySetting {
public:
    QualitySetting() = delete;

    static constexpr std::string_view kQuality = "Quality";

    static bool IsLow();  // from the saved settings
    // Saves the choice and puts it into effect.
    static void SetLow(bool low);
    // Puts the saved choice into effect: the particle systems' share of their counts.
    static void Apply();
};

}  // namespace parapet
