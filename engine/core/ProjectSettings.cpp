/*
 * Sets the default layers, tags and sorting layers, replaces them with the lists a project's JSON
 * holds, and answers lookups by name. LayerMask's name functions are defined here too, since they
 * go through the running engine's project settings. A layer's index is also its bit number in a
 * mask, so the order of the JSON array decides which bit each name gets.
 */
#include "engine/core/ProjectSettings.h"

#include <algorithm>
#include <nlohmann/json.hpp>

#include "engine/core/CoreServices.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Log.h"

namespace parapet {

ProjectSettings::ProjectSettings() {
    layers[0] = "Default";
    layers[1] = "TransparentFX";
    layers[2] = "Ignore Raycast";
    layers[4] = "Water";
    layers[5] = "UI";
    tags = {"Untagged",   "Respawn", "Finish",        "EditorOnly",
            "MainCamera", "Player",  "GameController"};
    sortingLayers = {"Default"};
}

// Load, which reads the file through the data layer, is defined there
// (engine/data/ProjectSettingsFile.cpp): the ground floor includes no higher folder.

void ProjectSettings::Read(const nlohmann::json& j, const std::string& path) {
    // A bad entry is logged and skipped while the rest still load. The callback gets the entry's
    // index in the JSON array, so skipping entry 3 still puts entry 4 in layer slot 4. A null
    // entry reads as an empty name.
    auto strings = [&](const char* key, auto&& each) {
        if (!j.contains(key)) return;
        const auto& list = j[key];
        if (!list.is_array()) {
            Log::Error(path, ": field '", key, "': expected an array");
            return;
        }
        for (size_t i = 0; i < list.size(); ++i) {
            if (!list[i].is_string() && !list[i].is_null()) {
                Log::Error(path, ": field '", key, "[", i, "]': expected a string");
                continue;
            }
            each(i, list[i].is_null() ? std::string() : list[i].get<std::string>());
        }
    };
    if (j.contains("layers")) {
        // A list in the file replaces the defaults instead of merging with them, so slots it
        // doesn't reach end up unnamed.
        layers = {};
        strings("layers", [&](size_t i, std::string s) {
            if (i < 32)
                layers[i] = std::move(s);
            else
                Log::Error(path, ": field 'layers': only 32 layers exist");
        });
    }
    if (j.contains("tags")) {
        // "Untagged" stays first whatever the file lists, and the HasTag check below drops
        // repeats.
        tags = {"Untagged"};
        strings("tags", [&](size_t, std::string s) {
            if (!HasTag(s)) tags.push_back(std::move(s));
        });
    }
    if (j.contains("sortingLayers")) {
        sortingLayers.clear();
        strings("sortingLayers", [&](size_t, std::string s) { sortingLayers.push_back(s); });
    }
    if (j.contains("scenes")) {
        scenes.clear();
        strings("scenes", [&](size_t, std::string s) { scenes.push_back(s); });
    }
}

int ProjectSettings::LayerIndex(std::string_view name) const {
    // Unnamed slots are passed over, so an empty name gives -1 instead of matching one of them.
    for (int i = 0; i < 32; ++i)
        if (!layers[static_cast<size_t>(i)].empty() && layers[static_cast<size_t>(i)] == name)
            return i;
    return -1;
}

int ProjectSettings::SceneIndex(std::string_view name) const {
    auto it = std::find(scenes.begin(), scenes.end(), name);
    return it == scenes.end() ? -1 : static_cast<int>(it - scenes.begin());
}

int ProjectSettings::SortingLayerIndex(std::string_view name) const {
    auto it = std::find(sortingLayers.begin(), sortingLayers.end(), name);
    return it == sortingLayers.end() ? -1 : static_cast<int>(it - sortingLayers.begin());
}

bool ProjectSettings::HasTag(std::string_view tag) const {
    return std::find(tags.begin(), tags.end(), tag) != tags.end();
}

int LayerMask::NameToLayer(std::string_view name) {
    // Current() stops the program when no engine runs, so this check must come first.
    if (!CoreServices::HasCurrent()) return -1;
    return CoreServices::Current().project().LayerIndex(name);
}

std::string_view LayerMask::LayerToName(int layer) {
    if (!CoreServices::HasCurrent() || layer < 0 || layer > 31) return {};
    return CoreServices::Current().project().layers[static_cast<size_t>(layer)];
}

LayerMask LayerMask::GetMask(std::initializer_list<std::string_view> names) {
    LayerMask m;
    for (std::string_view n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit. With the default layers, "Water" (4) and "UI" (5) give 16 | 32
        // = 48.
        if (l >= 0) m.value |= 1u << l;
    }
    return m;
}

LayerMask LayerMask::DefaultRaycastLayers() {
    LayerMask m = Everything();
    int ignore = NameToLayer("Ignore Raycast");
    // With the default layers this clears bit 2, giving 0xfffffffb. If the name isn't found, every
    // bit stays set.
    if (ignore >= 0) m.value &= ~(1u << ignore);
    return m;
}

}  // namespace parapet
