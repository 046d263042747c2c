#pragma once

// For loader files only: this brings in the whole JSON library.
#include <nlohmann/json.hpp>

#include <optional>
#include <string_view>

#include "engine/core/Log.h"

namespace parapet {

// Parses data text (comments allowed) that must hold one object; logs what is wrong with the
// label of the file and `what` the object should be, and gives nothing then.
inline std::optional<nlohmann::json> ParseJsonObject(std::string_view text, std::string_view label,
                                                     std::string_view what) {
    nlohmann::json doc;
    try {
        doc = nlohmann::json::parse(text, nullptr, true, true);
    } catch (const nlohmann::json::parse_error& e) {
        Log::Error(label, ": not valid JSON: ", e.what());
        return std::nullopt;
    }
    if (!doc.is_object()) {
        Log::Error(label, ": expected ", what);
        return std::nullopt;
    }
    return doc;
}

}  // namespace parapet
