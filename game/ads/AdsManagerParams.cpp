// Reading the configuration records the ad platform sends as JSON text. The text comes from
// outside the game: every fault is a logged line naming what was being read and the member,
// and the record is then not used.
#include <cstdint>
#include <limits>

#include "engine/data/JsonText.h"
#include "game/ads/AdsManager.h"

namespace parapet {

namespace {

using nlohmann::json;

// The member `key` as a bool, into `out`; absent leaves `out` as it was.
bool ReadBool(const json& doc, const char* key, std::string_view label, bool& out) {
    const auto it = doc.find(key);
    if (it == doc.end()) return true;
    if (!it->is_boolean()) {
        Log::Error(label, ": field '", key, "': needs true or false");
        return false;
    }
    out = it->get<bool>();
    return true;
}

// A count of seconds: a whole number from 0.
bool ReadSeconds(const json& doc, const char* key, std::string_view label, int64_t& out) {
    const auto it = doc.find(key);
    if (it == doc.end()) return true;
    const std::optional<int64_t> n = JsonInteger<int64_t>(*it);
    if (!n || *n < 0) {
        Log::Error(label, ": field '", key, "': needs a whole number of seconds ",
                   WholeNumberRange(0, std::numeric_limits<int64_t>::max()));
        return false;
    }
    out = *n;
    return true;
}

std::optional<json> ReadObject(std::string_view text, std::string_view label,
                               std::string_view what) {
    std::optional<json> doc;
    GuardJson(label, [&] { doc = ParseJsonObject(text, label, what); });
    return doc;
}

}  // namespace

std::optional<AdsManager::ParamData> AdsManager::ReadParamData(std::string_view text,
                                                               std::string_view label,
                                                               ParamData into) {
    const std::optional<json> doc = ReadObject(text, label, "an object of ad settings");
    if (!doc) return std::nullopt;
    bool ok = false;
    GuardJson(label, [&] {
        ok = ReadBool(*doc, "auto_show_inter", label, into.auto_show_inter);
        ok = ReadSeconds(*doc, "auto_show_inter_cd", label, into.auto_show_inter_cd) && ok;
        ok = ReadBool(*doc, "level_show_ad", label, into.level_show_ad) && ok;
    });
    if (!ok) return std::nullopt;
    return into;
}

std::optional<AdsManager::ParamBool> AdsManager::ReadParamBool(std::string_view text,
                                                               std::string_view label,
                                                               ParamBool into) {
    const std::optional<json> doc = ReadObject(text, label, "an object with a 'flag'");
    bool ok = false;
    if (doc) GuardJson(label, [&] { ok = ReadBool(*doc, "flag", label, into.flag); });
    if (!ok) return std::nullopt;
    return into;
}

std::optional<AdsManager::ParamLong> AdsManager::ReadParamLong(std::string_view text,
                                                               std::string_view label,
                                                               ParamLong into) {
    const std::optional<json> doc = ReadObject(text, label, "an object with a 'val'");
    bool ok = false;
    if (doc) GuardJson(label, [&] { ok = ReadSeconds(*doc, "val", label, into.val); });
    if (!ok) return std::nullopt;
    return into;
}

}  // namespace parapet
