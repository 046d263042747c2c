#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace parapet {

class Scene;
struct SceneDocument;

// Where the scene manager's scenes come from: the data layer reads, parses and builds them, and
// the engine's modules let go of a scene before it is unloaded. The engine provides it.
class SceneSource {
public:
    virtual ~SceneSource() = default;
    // A scene of this (safe) name is in the content's scenes folder.
    virtual bool SceneExists(std::string_view name) const = 0;
    virtual std::string ScenePath(std::string_view name) const = 0;
    // Reads and parses a scene file. Touches no engine state: background loads call it on their
    // worker thread (its log lines go to the thread's redirect).
    virtual std::shared_ptr<SceneDocument> ReadScene(const std::string& path,
                                                     const std::string& label) const = 0;
    virtual std::shared_ptr<SceneDocument> ParseScene(std::string_view text,
                                                      std::string_view label) const = 0;
    virtual bool BuildScene(const SceneDocument& doc, Scene& scene) const = 0;
    virtual void SceneUnloading(Scene& scene) = 0;
};

}  // namespace parapet
