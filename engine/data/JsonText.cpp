#include "engine/data/JsonText.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <vector>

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

std::string JsonPointerStep(std::string_view name) {
    std::string out;
    out.reserve(name.size());
    for (char c : name) {
        if (c == '~')
            out += "~0";
        else if (c == '/')
            out += "~1";
        else
            out += c;
    }
    return out;
}

namespace {

// Reads the text for the parser and keeps where it has got to.
struct TrackedChars {
    using iterator_category = std::input_iterator_tag;
    using value_type = char;
    using difference_type = std::ptrdiff_t;
    using pointer = const char*;
    using reference = const char&;

    const char* at = nullptr;
    const char** reached = nullptr;

    reference operator*() const { return *at; }
    TrackedChars& operator++() {
        *reached = ++at;
        return *this;
    }
    TrackedChars operator++(int) {
        TrackedChars before = *this;
        ++*this;
        return before;
    }
    bool operator==(const TrackedChars& other) const { return at == other.at; }
};

// Follows the parser's events, keeping the pointer of the value being read, and stops at the
// value asked for, noting how far into the text the parser was.
class PointerFinder {
public:
    using json = nlohmann::json;

    PointerFinder(std::string_view wanted, const char** reached) : target(wanted), at(reached) {}

    const char* found = nullptr;

    bool null() { return Value(); }
    bool boolean(bool) { return Value(); }
    bool number_integer(json::number_integer_t) { return Value(); }
    bool number_unsigned(json::number_unsigned_t) { return Value(); }
    bool number_float(json::number_float_t, const json::string_t&) { return Value(); }
    bool string(json::string_t&) { return Value(); }
    bool binary(json::binary_t&) { return Value(); }
    bool start_object(std::size_t) { return Open(false); }
    bool start_array(std::size_t) { return Open(true); }
    bool end_object() { return Close(); }
    bool end_array() { return Close(); }
    bool key(json::string_t& name) {
        path.resize(open.back().length);
        path += '/';
        path += JsonPointerStep(name);
        return !Reached();
    }
    bool parse_error(std::size_t, const std::string&, const nlohmann::json::exception&) {
        return false;
    }

private:
    struct Container {
        bool array = false;
        std::size_t next = 0;    // the next element's index, in an array
        std::size_t length = 0;  // of the container's own pointer
    };

    // An array's element gets its pointer as it begins; a member got its own from its key.
    bool Begin() {
        if (open.empty() || !open.back().array) return true;
        path.resize(open.back().length);
        path += '/';
        path += std::to_string(open.back().next++);
        return !Reached();
    }
    bool Value() { return Begin(); }
    bool Open(bool array) {
        if (!Begin()) return false;
        open.push_back({array, 0, path.size()});
        return true;
    }
    bool Close() {
        open.pop_back();
        return true;
    }
    bool Reached() {
        if (path != target) return false;
        found = *at;
        return true;
    }

    std::string_view target;
    const char** at;
    std::string path;
    std::vector<Container> open;
};

}  // namespace

std::optional<int> JsonLineOf(std::string_view text, std::string_view pointer) {
    if (pointer.empty() || text.empty()) return std::nullopt;
    const char* reached = text.data();
    PointerFinder finder(pointer, &reached);
    try {
        nlohmann::json::sax_parse(TrackedChars{text.data(), &reached},
                                  TrackedChars{text.data() + text.size(), &reached}, &finder,
                                  nlohmann::json::input_format_t::json, true, true);
    } catch (const nlohmann::json::exception&) {
        return std::nullopt;
    }
    if (!finder.found) return std::nullopt;
    // The parser has read the token that names the value, and after a number one character
    // more: the token's last character is just before that.
    const size_t end = static_cast<size_t>(finder.found - text.data());
    const size_t last = end > 0 ? end - 1 : 0;
    return 1 + static_cast<int>(std::count(text.begin(),
                                           text.begin() + static_cast<std::ptrdiff_t>(last), '\n'));
}

}  // namespace parapet
