#include "engine/data/JsonText.h"

#include <cmath>

namespace parapet {

std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view label) {
    try {
        return nlohmann::json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error(label, ": not valid JSON: ", JsonErrorReason(e));
    } catch (const nlohmann::json::exception& e) {
        // Well-formed text the library cannot hold, such as a number beyond a double (1e400).
        Log::Error(label, ": unusable JSON: ", JsonErrorReason(e));
    }
    return std::nullopt;
}

std::optional<nlohmann::json> ParseJsonObject(std::string_view text, std::string_view label,
                                              std::string_view what) {
    std::optional<nlohmann::json> doc = ParseJson(text, label);
    if (doc && !doc->is_object()) {
        Log::Error(label, ": expected ", what);
        return std::nullopt;
    }
    return doc;
}

std::string JsonErrorReason(const nlohmann::json::exception& error) {
    std::string_view message = error.what();
    if (message.starts_with("[json.exception.")) {
        const size_t close = message.find("] ");
        if (close != std::string_view::npos) message.remove_prefix(close + 2);
    }
    return std::string(message);
}

std::optional<long long> JsonWholeNumber(const nlohmann::json& value, long long low,
                                         long long high) {
    long long n = 0;
    if (value.is_number_unsigned()) {
        const auto u = value.get<unsigned long long>();
        if (high < 0 || u > static_cast<unsigned long long>(high)) return std::nullopt;
        n = static_cast<long long>(u);
    } else if (value.is_number_integer()) {
        n = value.get<long long>();
    } else if (value.is_number_float()) {
        const double d = value.get<double>();
        // Compared as doubles first: casting a double outside long long's range is undefined.
        constexpr double kTwoTo63 = 9223372036854775808.0;
        if (!std::isfinite(d) || d != std::trunc(d) || d < -kTwoTo63 || d >= kTwoTo63)
            return std::nullopt;
        n = static_cast<long long>(d);
    } else {
        return std::nullopt;
    }
    if (n < low || n > high) return std::nullopt;
    return n;
}

std::optional<float> JsonFloat(const nlohmann::json& value) {
    if (!value.is_number()) return std::nullopt;
    const double d = value.get<double>();
    if (!std::isfinite(d) || std::fabs(d) > static_cast<double>(std::numeric_limits<float>::max()))
        return std::nullopt;
    return static_cast<float>(d);
}

std::string JsonPreview(const nlohmann::json& value) {
    using nlohmann::json;
    switch (value.type()) {
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        case json::value_t::discarded:
            return "nothing";
        case json::value_t::string: {
            constexpr size_t kMost = 60;
            const std::string& text = value.get_ref<const std::string&>();
            if (text.size() <= kMost) break;
            // A cut may split a character: replace what is left of it rather than throw.
            return json(text.substr(0, kMost))
                       .dump(-1, ' ', false, json::error_handler_t::replace) +
                   "...";
        }
        default:
            break;
    }
    return value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::string WholeNumberRange(long long low, long long high) {
    return Log::Join("from ", low, " to ", high);
}

}  // namespace parapet
