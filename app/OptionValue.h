#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace parapet {

// Reads the values of command-line options strictly: a value that is not what its option
// needs gives nothing, so the caller can stop with a clear message instead of guessing
// ("--frames 1e12" used to become 600 frames, "--seconds nan" never stopped).
class OptionValue {
public:
    static constexpr long long kMaxFrames = 2147483647;
    static constexpr double kMaxSeconds = 10000000.0;
    static constexpr int kMinWidth = 320, kMinHeight = 240, kMaxSide = 8192;

    // A decimal whole number ("600", "-3") from low to high.
    static std::optional<long long> WholeNumber(std::string_view text, long long low,
                                                long long high);
    // A number of seconds from 0 to kMaxSeconds ("2.5", "1e3"); not nan, inf or negative.
    static std::optional<double> Seconds(std::string_view text);
    struct Size {
        int width;
        int height;
    };
    // "WxH", each side from its minimum to kMaxSide.
    static std::optional<Size> WindowSize(std::string_view text);
    // Empty for a language the game knows (by name or locale code); otherwise the warning to
    // print, naming the languages there are.
    static std::string LanguageWarning(std::string_view name);
};

}  // namespace parapet
