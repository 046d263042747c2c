#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace parapet {

class Component;
class GameObject;
class Scene;

// Objects built together, root first, parents before children.
using ObjectTree = std::vector<std::unique_ptr<GameObject>>;

// A scene or prefab file parsed once, ready to build objects from.
struct SceneDocument;

// Builds objects from scene data (JSON with comments). A file's format:
//   { "objects": [ { "name": "GameManager", "active": true, "layer": "Default", "tag": "...",
//                    "position": [x, y], "rotation": z, "scale": [x, y],
//                    "components": [ { "type": "GameManager", "currentExp": 100 } ],
//                    "children": [ ... ] } ] }
// A prefab file holds one such object. Field values that name other things:
//   { "ref": "Canvas/Panel" }  an object of the same file, by path (or by a name used once)
//   { "prefab": "Arrow" }      a template
//   "click"                    an asset, by name, for asset fields
// Problems are logged with the file, object and field; whatever else is sound still loads.
class SceneLoader {
public:
    static std::shared_ptr<SceneDocument> Parse(std::string_view text, std::string_view fileLabel);
    // Builds a parsed document into a scene that is not yet activated.
    static bool Build(const SceneDocument& doc, Scene& scene);
    static bool LoadScene(std::string_view text, std::string_view fileLabel, Scene& scene);
    // A template: objects outside any scene, never awake. Empty when the file is unusable.
    static ObjectTree LoadTemplate(std::string_view text, std::string_view fileLabel);
    // Applies one object's fields from JSON text to a component (tests, tools, data records).
    // Unknown members are errors. True when everything was read cleanly.
    static bool ApplyFields(std::string_view jsonObjectText, std::string_view label,
                            Component& component);

    // How members that no field asks for are taken: errors, or (for data others extend, such
    // as translation tables) a warning once per member name.
    enum class UnknownMembers { Error, Warn };
    struct FieldsRead {
        bool readable = false;  // the text is JSON holding an object
        bool clean = false;     // and every member was read without an error
    };
    // As ApplyFields; `objectName` names the object in messages.
    static FieldsRead ReadFields(std::string_view jsonObjectText, std::string_view label,
                                 Component& target, std::string_view objectName,
                                 UnknownMembers unknown);
};

}  // namespace parapet
