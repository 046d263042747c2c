#pragma once

#include <array>
#include <nlohmann/json_fwd.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace parapet {

// The project's layers, tags, sorting layers and scene build order (content/project.json).
class ProjectSettings {
public:
    ProjectSettings();
    // Loads the file; a missing or broken file keeps the defaults and logs what was wrong.
    void Load(const std::string& path);

    std::array<std::string, 32> layers;
    std::vector<std::string> tags;
    std::vector<std::string> sortingLayers;
    std::vector<std::string> scenes;  // build order: index 0 is the first scene

    int LayerIndex(std::string_view name) const;
    int SceneIndex(std::string_view name) const;
    int SortingLayerIndex(std::string_view name) const;
    bool HasTag(std::string_view tag) const;

private:
    void Read(const nlohmann::json& settings, const std::string& path);
};

}  // namespace parapet
