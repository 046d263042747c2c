#pragma once

// For loader files only: this brings in the whole JSON library.
#include <nlohmann/json.hpp>

#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <unordered_map>

#include "engine/core/Log.h"

namespace parapet {

// The one boundary between outside data text and the loaders. The JSON library throws more than
// syntax errors: a number too large for a double is out_of_range, get<T>() on a value of another
// type is a type_error. Every loader reads through these, so each of those becomes a logged line
// naming the file, object and field, and the loader goes on.

// Parses data text (comments allowed). Any error is logged with the label and gives nothing.
std::optional<nlohmann::json> ParseJson(std::string_view text, std::string_view label);

// As ParseJson, for text that must hold one object; `what` names what the object should be.
std::optional<nlohmann::json> ParseJsonObject(std::string_view text, std::string_view label,
                                              std::string_view what);

// The library's message without its "[json.exception.type_error.302] " tag.
std::string JsonErrorReason(const nlohmann::json::exception& error);

// Runs one step of a loader (one entry, one track, one field); a JSON library error it lets out
// is logged as "<where>: <reason>" and gives false, so one bad item never stops the rest.
template <class Step>
bool GuardJson(std::string_view where, Step&& step) {
    try {
        step();
        return true;
    } catch (const nlohmann::json::exception& error) {
        Log::Error(where, ": ", JsonErrorReason(error));
        return false;
    }
}

// The checked conversion behind every integer field: a whole number (written as an integer or
// as a float without a fraction, "4" or "4.0") from low to high; nothing for a fraction, a number
// out of range ("4e19" for a count) or a value that is not a number.
std::optional<long long> JsonWholeNumber(const nlohmann::json& value, long long low,
                                         long long high);

template <class Int>
std::optional<Int> JsonInteger(const nlohmann::json& value) {
    static_assert(std::numeric_limits<Int>::is_integer && sizeof(Int) <= sizeof(long long));
    long long high = std::numeric_limits<long long>::max();
    if constexpr (!std::is_unsigned_v<Int> || sizeof(Int) < sizeof(long long))
        high = static_cast<long long>(std::numeric_limits<Int>::max());
    std::optional<long long> n =
        JsonWholeNumber(value, static_cast<long long>(std::numeric_limits<Int>::min()), high);
    if (!n) return std::nullopt;
    return static_cast<Int>(*n);
}

// A number that fits in a float (1e39 does not); nothing for anything else.
std::optional<float> JsonFloat(const nlohmann::json& value);

// A value as a message shows it: numbers, bools and null as written, strings quoted and cut to
// 60 characters, arrays and objects by their kind only ("an array"), since writing out a deeply
// nested value would exhaust the stack.
std::string JsonPreview(const nlohmann::json& value);

// "from -2147483648 to 2147483647", for messages about integer fields.
std::string WholeNumberRange(long long low, long long high);

// The lines (from 1) of the values of data text by their JSON pointers
// ("/Waves/1/enemySpawns/0/numberEnemy"), from the parser's place in the text as it reaches
// each: an object member's line is its name's. The text is gone through once, when the first
// line is asked for, so text that reads cleanly costs nothing. Nothing for a pointer the text
// does not hold or does not parse as far as. The text must outlive the index.
class JsonLineIndex {
public:
    explicit JsonLineIndex(std::string_view text);
    std::optional<int> LineOf(std::string_view pointer);

private:
    std::string_view source;
    bool built = false;
    std::unordered_map<std::string, int> lines;
};

// One value's line, as JsonLineIndex finds it.
std::optional<int> JsonLineOf(std::string_view text, std::string_view pointer);

// "~" and "/" escaped as a JSON pointer's step: "a/b" gives "a~1b".
std::string JsonPointerStep(std::string_view name);

}  // namespace parapet
