#include "engine/data/JsonText.h"

#include <algorithm>
#include <cmath>
#include <iterator>
#include <unordered_map>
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

// Follows the parser's events, keeping the pointer of the value being read, and notes each
// value's line from how far into the text the parser has got when it reaches it.
class LineRecorder {
public:
    using json = nlohmann::json;

    LineRecorder(std::string_view text, const char** reached,
                 std::unordered_map<std::string, int>& out)
        : start(text.data()), at(reached), lines(out) {}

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
        Note();
        return true;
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
    void Begin() {
        if (open.empty() || !open.back().array) return;
        path.resize(open.back().length);
        path += '/';
        path += std::to_string(open.back().next++);
        Note();
    }
    bool Value() {
        Begin();
        return true;
    }
    bool Open(bool array) {
        Begin();
        open.push_back({array, 0, path.size()});
        return true;
    }
    bool Close() {
        open.pop_back();
        return true;
    }
    void Note() {
        // The parser has read the token that names the value, and after a number one
        // character more: the token's last character is just before where it stands.
        const char* last = *at > start ? *at - 1 : start;
        line += static_cast<int>(std::count(counted, std::max(counted, last), '\n'));
        counted = std::max(counted, last);
        lines.emplace(path, line);
    }

    const char* start;
    const char** at;
    std::unordered_map<std::string, int>& lines;
    const char* counted = start;  // newlines before here are in `line`
    int line = 1;
    std::string path;
    std::vector<Container> open;
};

}  // namespace

JsonLineIndex::JsonLineIndex(std::string_view text) : source(text) {}

std::optional<int> JsonLineIndex::LineOf(std::string_view pointer) {
    if (!built) {
        built = true;
        const char* reached = source.data();
        LineRecorder recorder(source, &reached, lines);
        try {
            nlohmann::json::sax_parse(TrackedChars{source.data(), &reached},
                                      TrackedChars{source.data() + source.size(), &reached},
                                      &recorder, nlohmann::json::input_format_t::json, true, true);
        } catch (const nlohmann::json::exception&) {
            // What was read before the fault keeps its lines.
        }
    }
    if (pointer.empty()) return std::nullopt;
    const auto found = lines.find(std::string(pointer));
    if (found == lines.end()) return std::nullopt;
    return found->second;
}

std::optional<int> JsonLineOf(std::string_view text, std::string_view pointer) {
    return JsonLineIndex(text).LineOf(pointer);
}

}  // namespace parapet
