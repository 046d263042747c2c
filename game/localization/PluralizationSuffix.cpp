/*
 * Picks a word form for a number by cutting the suffix into ever smaller pieces: brackets off,
 * three parts at ";", options at ",", range and form at "=", bounds at "-". Resolve reads the
 * number from the value the index names and tries the options in order through MatchOption. The
 * result starts as Malformed, so a bare early return reports that failure with an empty form. The
 * pieces are views into the suffix; the chosen form is copied out.
 */
#include "game/localization/PluralizationSuffix.h"

#include <charconv>
#include <vector>

namespace parapet {

namespace {

// Empty parts are kept and there is at least one part: "a;;b" gives three, "" gives one empty
// part.
std::vector<std::string_view> Split(std::string_view text, char separator) {
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (true) {
        const size_t at = text.find(separator, start);
        if (at == std::string_view::npos) {
            parts.push_back(text.substr(start));
            return parts;
        }
        parts.push_back(text.substr(start, at - start));
        start = at + 1;
    }
}

bool IsBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

enum class OptionMatch { Match, NoMatch, Malformed };

// One option "range=form"; on a match the form is written out.
OptionMatch MatchOption(std::string_view option, int v, std::string& form) {
    const std::vector<std::string_view> pieces = Split(option, '=');
    if (pieces.size() != 2) return OptionMatch::Malformed;
    std::string_view range = pieces[0];
    bool lastDigit = false;
    if (!range.empty() && range.front() == '*') {
        range.remove_prefix(1);
        lastDigit = true;
    }
    // The minus sign is the range separator, so "-1" splits into "" and "1" and is malformed;
    // bounds cannot be negative.
    const std::vector<std::string_view> numbers = Split(range, '-');
    bool matches = false;
    if (numbers.size() == 1) {
        int n = 0;
        if (!PluralizationSuffix::ParseInteger(numbers[0], n)) return OptionMatch::Malformed;
        matches = lastDigit ? n % 10 == v % 10 : n == v;
    } else if (numbers.size() == 2) {
        int lo = 0;
        int hi = 0;
        if (!PluralizationSuffix::ParseInteger(numbers[0], lo) ||
            !PluralizationSuffix::ParseInteger(numbers[1], hi))
            return OptionMatch::Malformed;
        // For "*2-4" and 23 the test is 2 <= 3 and 3 <= 4. A last-digit range cannot wrap past 9:
        // "*8-12" has the bounds 8 and 2 and matches nothing.
        matches = lastDigit ? lo % 10 <= v % 10 && v % 10 <= hi % 10 : lo <= v && v <= hi;
    } else {
        return OptionMatch::Malformed;
    }
    if (!matches) return OptionMatch::NoMatch;
    form.assign(pieces[1]);
    return OptionMatch::Match;
}

}  // namespace

bool PluralizationSuffix::ParseInteger(std::string_view text, int& out) {
    while (!text.empty() && IsBlank(text.front())) text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back())) text.remove_suffix(1);
    // from_chars takes a minus but no plus, so the plus is removed here; "+-5" is refused, as it
    // would otherwise read as -5.
    if (!text.empty() && text.front() == '+') {
        text.remove_prefix(1);
        if (!text.empty() && text.front() == '-') return false;
    }
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    const auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // Rejects overflow and trailing characters; out may already hold the 12 of "12a" when this is
    // false.
    return ec == std::errc() && ptr == end;
}

PluralizationSuffix::Result PluralizationSuffix::Resolve(std::string_view suffix,
                                                         std::span<const TextValue> vars) {
    Result result;
    std::string_view body = suffix;
    if (const size_t open = body.find('['); open != std::string_view::npos)
        body.remove_prefix(open + 1);
    if (const size_t close = body.find(']'); close != std::string_view::npos)
        body = body.substr(0, close);

    const std::vector<std::string_view> parts = Split(body, ';');
    result.partCount = static_cast<int>(parts.size());
    if (parts.size() != 3) {
        result.outcome = Outcome::WrongPartCount;
        return result;
    }

    int index = 0;
    int v = 0;
    // The index counts from 0 while placeholders count from 1, so index 1 reads the value of
    // "{2}".
    if (!ParseInteger(parts[0], index) || index < 0 || static_cast<size_t>(index) >= vars.size() ||
        !vars[static_cast<size_t>(index)] || !ParseInteger(*vars[static_cast<size_t>(index)], v))
        return result;  // Malformed

    // The first matching option wins; the options after it are not read.
    for (std::string_view option : Split(parts[1], ',')) {
        // Order matters: with "11=days,*1=day" 11 gives "days" and 21 gives "day"; swapped, 11
        // would give "day".
        const OptionMatch m = MatchOption(option, v, result.form);
        if (m == OptionMatch::Malformed) return result;
        if (m == OptionMatch::Match) {
            result.outcome = Outcome::Resolved;
            return result;
        }
    }
    result.form.assign(parts[2]);
    result.outcome = Outcome::Resolved;
    return result;
}

}  // namespace parapet
