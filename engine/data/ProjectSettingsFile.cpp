#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/JsonText.h"

namespace parapet {

// A member of the core's ProjectSettings, defined beside the JSON and file reading it needs.
void ProjectSettings::Load(const std::string& path) {
    auto text = AssetDatabase::ReadFile(path);
    if (!text) {
        Log::Error(path, ": the project settings could not be read; using the defaults");
        return;
    }
    std::optional<nlohmann::json> parsed = ParseJsonObject(*text, path, "an object");
    if (!parsed) return;
    GuardJson(path, [&] { Read(*parsed, path); });
}

}  // namespace parapet
