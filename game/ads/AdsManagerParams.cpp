// Reading the configuration records the ad platform sends as JSON text. The text comes from
// outside the game: every fault is a logged line naming what was being read and the member,
// and the record is then not used.
#include <cstdint>
#include <limits>

#include "engine/core/Log.h"
#include "engine/data/Fields.h"
#include "engine/data/RecordReader.h"
#include "game/ads/AdsManager.h"

namespace parapet {

namespace {

// A count of seconds is a whole number from 0; the reader has already taken any int64.
bool CheckSeconds(int64_t seconds, const char* key, std::string_view label) {
    if (seconds >= 0) return true;
    Log::Error(label, ": field '", key, "': needs a whole number of seconds from 0 to ",
               std::numeric_limits<int64_t>::max());
    return false;
}

}  // namespace

void AdsManager::ParamData::Reflect(Fields& f) {
    f("auto_show_inter", auto_show_inter);
    f("auto_show_inter_cd", auto_show_inter_cd);
    f("level_show_ad", level_show_ad);
}

void AdsManager::ParamBool::Reflect(Fields& f) {
    f("flag", flag);
}

void AdsManager::ParamLong::Reflect(Fields& f) {
    f("val", val);
}

// `into` is always a record read before, so its seconds are never negative: a negative count
// after reading came from the text.
std::optional<AdsManager::ParamData> AdsManager::ReadParamData(std::string_view text,
                                                               std::string_view label,
                                                               ParamData into) {
    bool ok = RecordReader::Read(text, label, "an object of ad settings", into);
    ok = CheckSeconds(into.auto_show_inter_cd, "auto_show_inter_cd", label) && ok;
    if (!ok) return std::nullopt;
    return into;
}

std::optional<AdsManager::ParamBool> AdsManager::ReadParamBool(std::string_view text,
                                                               std::string_view label,
                                                               ParamBool into) {
    if (!RecordReader::Read(text, label, "an object with a 'flag'", into)) return std::nullopt;
    return into;
}

std::optional<AdsManager::ParamLong> AdsManager::ReadParamLong(std::string_view text,
                                                               std::string_view label,
                                                               ParamLong into) {
    bool ok = RecordReader::Read(text, label, "an object with a 'val'", into);
    ok = CheckSeconds(into.val, "val", label) && ok;
    if (!ok) return std::nullopt;
    return into;
}

}  // namespace parapet
