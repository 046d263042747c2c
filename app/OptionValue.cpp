/*
 * Turns option text into checked values for the command-line loop in main. The number readers give
 * nullopt unless the whole text parses and lies in range, and print nothing, so the message is the
 * caller's job. WindowSize leans on WholeNumber for both sides, and no state is kept between
 * calls.
 */
#include "app/OptionValue.h"

#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>

#include "game/localization/Languages.h"

namespace parapet {

std::optional<long long> OptionValue::WholeNumber(std::string_view text, long long low,
                                                  long long high) {
    // from_chars takes a leading minus but no plus, so one plus comes off first: "+600" reads as
    // 600.
    if (!text.empty() && text.front() == '+') text.remove_prefix(1);
    long long value = 0;
    const char* end = text.data() + text.size();
    const auto [stop, error] = std::from_chars(text.data(), end, value);
    // Overflow comes back as an error; "1e12" parses as 1 but stops at the 'e', short of the end.
    if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
    if (value < low || value > high) return std::nullopt;
    return value;
}

std::optional<double> OptionValue::Seconds(std::string_view text) {
    const std::string copy(text);
    // strtod would skip leading blanks, so " 5" has to be refused here.
    if (copy.empty() || std::isspace(static_cast<unsigned char>(copy.front()))) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(copy.c_str(), &end);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    if (!std::isfinite(value) || value < 0.0 || value > kMaxSeconds) return std::nullopt;
    return value;
}

std::optional<OptionValue::Size> OptionValue::WindowSize(std::string_view text) {
    const size_t x = text.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    const std::optional<long long> w = WholeNumber(text.substr(0, x), kMinWidth, kMaxSide);
    const std::optional<long long> h = WholeNumber(text.substr(x + 1), kMinHeight, kMaxSide);
    // WholeNumber lets a plus through, so "+640x480" is refused here.
    if (!w || !h || text.substr(0, x).starts_with('+') || text.substr(x + 1).starts_with('+'))
        return std::nullopt;
    return Size{static_cast<int>(*w), static_cast<int>(*h)};
}

std::string OptionValue::LanguageWarning(std::string_view name) {
    if (LanguageFromName(name) != Languages::Unknown) return {};
    std::string lower;
    for (char c : name)
        lower.push_back(static_cast<char>(std::tolower(static_cast<unsigned char>(c))));
    if (lower == "unknown") return {};
    return "--lang: no language '" + std::string(name) + "'; the languages are " + LanguageNames() +
           " (or a locale code such as zh_CN); going on in English";
}

}  // namespace parapet
