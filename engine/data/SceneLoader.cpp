#include "engine/data/SceneLoader.h"

#include <nlohmann/json.hpp>

#include <map>
#include <vector>

#include "engine/runtime/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/ProjectSettings.h"
#include "engine/core/Scene.h"
#include "engine/data/AssetDatabase.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Fields.h"
#include "engine/data/ObjectCloner.h"

namespace parapet {

using json = nlohmann::json;

struct SceneDocument {
    std::string label;
    json root;
};

namespace {

struct PendingRef {
    RefBase* field;
    Fields::RefResolver resolve;
    std::string path;
    std::string where;
};

// What one build keeps while it runs: the objects by path, and references to settle at the end.
struct BuildContext {
    std::string file;
    ObjectTree built;  // creation order, parents first
    std::map<std::string, GameObject*> byPath;
    std::map<std::string, std::vector<GameObject*>> byName;
    std::vector<PendingRef> refs;
    int errors = 0;

    template <class... A>
    void Error(const A&... parts) {
        ++errors;
        Log::Error(file, ": ", parts...);
    }
};

const char* TypeName(const json& j) {
    switch (j.type()) {
        case json::value_t::null:
            return "null";
        case json::value_t::boolean:
            return "a bool";
        case json::value_t::string:
            return "a string";
        case json::value_t::array:
            return "an array";
        case json::value_t::object:
            return "an object";
        case json::value_t::discarded:
            return "nothing";
        default:
            return "a number";
    }
}

// Reads fields from one JSON object (or one value, for array elements).
class JsonFieldReader final : public Fields {
public:
    JsonFieldReader(BuildContext& c, const json& node, std::string where)
        : ctx(c), current(&node), location(std::move(where)) {}

    // Members of the object that no field asked for.
    void ReportUnknown(std::initializer_list<std::string_view> allowed) {
        if (!current->is_object()) return;
        for (auto it = current->begin(); it != current->end(); ++it) {
            const std::string& key = it.key();
            bool known = false;
            for (std::string_view a : allowed) known |= key == a;
            for (const std::string& v : visited) known |= key == v;
            if (!known) ctx.Error(location, ": unknown field '", key, "'");
        }
    }

    void Field(std::string_view name, bool& v) override {
        if (const json* j = Get(name)) {
            if (j->is_boolean())
                v = j->get<bool>();
            else
                Mistyped(name, "a bool", *j);
        }
    }
    void Field(std::string_view name, int& v) override {
        if (const json* j = Get(name)) {
            if (j->is_number_integer())
                v = j->get<int>();
            else if (j->is_number_float() && j->get<double>() == static_cast<int>(j->get<double>()))
                v = static_cast<int>(j->get<double>());
            else
                Mistyped(name, "a whole number", *j);
        }
    }
    void Field(std::string_view name, float& v) override {
        if (const json* j = Get(name)) {
            if (j->is_number())
                v = j->get<float>();
            else
                Mistyped(name, "a number", *j);
        }
    }
    void Field(std::string_view name, std::string& v) override {
        if (const json* j = Get(name)) {
            if (j->is_string())
                v = j->get<std::string>();
            else
                Mistyped(name, "a string", *j);
        }
    }
    void Field(std::string_view name, Vector2& v) override {
        if (const json* j = Get(name)) {
            float xyz[3] = {v.x, v.y, 0};
            if (ReadVector(*j, xyz, 2))
                v = {xyz[0], xyz[1]};
            else
                Mistyped(name, "[x, y]", *j);
        }
    }
    void Field(std::string_view name, Vector3& v) override {
        if (const json* j = Get(name)) {
            float xyz[3] = {v.x, v.y, v.z};
            if (ReadVector(*j, xyz, 3))
                v = {xyz[0], xyz[1], xyz[2]};
            else
                Mistyped(name, "[x, y, z]", *j);
        }
    }
    void Field(std::string_view name, Color& v) override {
        if (const json* j = Get(name)) {
            if (j->is_string()) {
                if (!Color::FromHex(j->get<std::string>().c_str(), v))
                    Mistyped(name, "\"#rrggbb\" or \"#rrggbbaa\"", *j);
            } else if (j->is_array() && (j->size() == 3 || j->size() == 4) && AllNumbers(*j)) {
                v = {(*j)[0].get<float>(), (*j)[1].get<float>(), (*j)[2].get<float>(),
                     j->size() == 4 ? (*j)[3].get<float>() : 1.0f};
            } else {
                Mistyped(name, "a colour", *j);
            }
        }
    }
    void Field(std::string_view name, LayerMask& v) override {
        if (const json* j = Get(name)) {
            if (j->is_number_integer()) {
                v.value = j->get<uint32_t>();
            } else if (j->is_string() || j->is_array()) {
                LayerMask m;
                const json list = j->is_string() ? json::array({*j}) : *j;
                for (const json& e : list) {
                    int layer = e.is_string() ? LayerMask::NameToLayer(e.get<std::string>()) : -1;
                    if (layer < 0)
                        ctx.Error(location, ": field '", name, "': unknown layer ", e.dump());
                    else
                        m.value |= 1u << layer;
                }
                v = m;
            } else {
                Mistyped(name, "layer names or bits", *j);
            }
        }
    }
    void Enum(std::string_view name, int& v, std::span<const EnumName> names) override {
        if (const json* j = Get(name)) {
            if (j->is_number_integer()) {
                v = j->get<int>();
            } else if (j->is_string()) {
                const std::string s = j->get<std::string>();
                for (const EnumName& n : names)
                    if (s == n.name) {
                        v = n.value;
                        return;
                    }
                ctx.Error(location, ": field '", name, "': unknown value \"", s, "\"");
            } else {
                Mistyped(name, "a name or a number", *j);
            }
        }
    }
    void Record(std::string_view name, RecordAccess& record) override {
        const json* j = Get(name);
        if (!j) return;
        if (!j->is_object()) return Mistyped(name, "an object", *j);
        JsonFieldReader nested(ctx, *j,
                               name.empty() ? location : location + "." + std::string(name));
        record.Visit(nested);
        nested.ReportUnknown({});
    }
    void Array(std::string_view name, ArrayAccess& array) override {
        const json* j = Get(name);
        if (!j) return;
        if (!j->is_array()) return Mistyped(name, "an array", *j);
        array.Resize(j->size());
        for (size_t i = 0; i < j->size(); ++i) {
            JsonFieldReader element(ctx, (*j)[i],
                                    location + "." + Label(name) + "[" + std::to_string(i) + "]");
            array.VisitElement(i, element);
        }
    }
    void Reference(std::string_view name, RefBase& ref, RefResolver resolve,
                   std::string_view) override {
        const json* j = Get(name);
        if (!j) return;
        if (j->is_null()) {
            ref = RefBase();
        } else if (j->is_object() && j->contains("ref") && (*j)["ref"].is_string()) {
            ctx.refs.push_back(
                {&ref, resolve, (*j)["ref"].get<std::string>(), location + "." + Label(name)});
        } else if (j->is_object() && j->contains("prefab") && (*j)["prefab"].is_string()) {
            const std::string prefab = (*j)["prefab"].get<std::string>();
            GameObject* t = Engine::Current().assets().LoadTemplate(prefab);
            if (!t) {
                ctx.Error(location, ": field '", name, "': missing template '", prefab, "'");
                return;
            }
            Object* target = resolve(*t);
            if (!target)
                ctx.Error(location, ": field '", name, "': template '", prefab,
                          "' has no component of the field's type");
            ref.SetObject(target);
        } else {
            Mistyped(name, "{\"ref\": path}, {\"prefab\": name} or null", *j);
        }
    }
    void AssetField(std::string_view name, std::shared_ptr<Asset>& asset,
                    std::string_view kind) override {
        const json* j = Get(name);
        if (!j) return;
        if (j->is_null()) {
            asset.reset();
            return;
        }
        if (!j->is_string()) return Mistyped(name, "an asset name", *j);
        const std::string assetName = j->get<std::string>();
        asset = Engine::Current().assets().Load(kind, assetName);
        if (!asset)
            ctx.Error(location, ": field '", name, "': missing ", kind, " '", assetName, "'");
    }

private:
    static std::string Label(std::string_view name) {
        return name.empty() ? std::string("[]") : std::string(name);
    }
    const json* Get(std::string_view name) {
        if (name.empty()) return current;
        if (!current->is_object()) return nullptr;
        auto it = current->find(name);
        if (it == current->end()) return nullptr;
        visited.emplace_back(name);
        return &*it;
    }
    void Mistyped(std::string_view name, const char* expected, const json& got) {
        ctx.Error(location, ": field '", Label(name), "': expected ", expected, ", got ",
                  got.is_number() ? got.dump() : std::string(TypeName(got)));
    }
    static bool AllNumbers(const json& j) {
        for (const json& e : j)
            if (!e.is_number()) return false;
        return true;
    }
    static bool ReadVector(const json& j, float* out, int maxCount) {
        if (j.is_array() && j.size() >= 2 && static_cast<int>(j.size()) <= maxCount &&
            AllNumbers(j)) {
            for (size_t i = 0; i < j.size(); ++i) out[i] = j[i].get<float>();
            return true;
        }
        if (j.is_object() && j.contains("x") && j.contains("y")) {
            const char* keys[3] = {"x", "y", "z"};
            for (int i = 0; i < maxCount; ++i) {
                if (!j.contains(keys[i])) continue;
                if (!j[keys[i]].is_number()) return false;
                out[i] = j[keys[i]].get<float>();
            }
            return true;
        }
        return false;
    }

    BuildContext& ctx;
    const json* current;
    std::string location;
    std::vector<std::string> visited;
};

float ReadFloat(const json& j, float fallback) {
    return j.is_number() ? j.get<float>() : fallback;
}

void ApplyTransform(BuildContext& ctx, const std::string& where, const json& o, GameObject& go) {
    Transform& t = go.transform();
    auto vec = [&](const char* key, Vector3 v) -> Vector3 {
        if (!o.contains(key)) return v;
        const json& j = o[key];
        if (j.is_number() && std::string_view(key) == "scale") {
            float s = j.get<float>();
            return {s, s, s};
        }
        if (j.is_number() && std::string_view(key) == "rotation") return {0, 0, j.get<float>()};
        if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
            return {ReadFloat(j[0], v.x), ReadFloat(j[1], v.y),
                    j.size() == 3 ? ReadFloat(j[2], v.z) : v.z};
        }
        ctx.Error(where, ": field '", key, "': expected [x, y] or [x, y, z], got ", TypeName(j));
        return v;
    };
    t.SetLocalPosition(vec("position", t.localPosition()));
    t.SetLocalEulerAngles(vec("rotation", t.localEulerAngles()));
    t.SetLocalScale(vec("scale", t.localScale()));
}

void ApplyHeader(BuildContext& ctx, const std::string& where, const json& o, GameObject& go) {
    if (o.contains("active")) {
        if (o["active"].is_boolean())
            go.SetActive(o["active"].get<bool>());
        else
            ctx.Error(where, ": field 'active': expected a bool, got ", TypeName(o["active"]));
    }
    if (o.contains("layer")) {
        const json& l = o["layer"];
        int layer = l.is_number_integer() ? l.get<int>()
                    : l.is_string()       ? LayerMask::NameToLayer(l.get<std::string>())
                                          : -1;
        if (layer < 0 || layer > 31)
            ctx.Error(where, ": field 'layer': unknown layer ", l.dump());
        else
            go.layer = layer;
    }
    if (o.contains("tag")) {
        if (o["tag"].is_string())
            go.tag = o["tag"].get<std::string>();
        else
            ctx.Error(where, ": field 'tag': expected a string, got ", TypeName(o["tag"]));
    }
    ApplyTransform(ctx, where, o, go);
}

void BuildComponents(BuildContext& ctx, const std::string& where, const json& o, GameObject& go) {
    if (!o.contains("components")) return;
    const json& list = o["components"];
    if (!list.is_array()) {
        ctx.Error(where, ": field 'components': expected an array, got ", TypeName(list));
        return;
    }
    ComponentRegistry& registry = Engine::Current().components();
    for (size_t i = 0; i < list.size(); ++i) {
        const json& c = list[i];
        std::string cwhere = where + ": component " + std::to_string(i);
        if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
            ctx.Error(cwhere, ": expected an object with a \"type\"");
            continue;
        }
        const std::string type = c["type"].get<std::string>();
        cwhere = where + ": component '" + type + "'";
        if (type == "Transform") {
            ctx.Error(cwhere, ": the transform is set with position, rotation and scale");
            continue;
        }
        std::unique_ptr<Component> component = registry.Create(type);
        if (!component) {
            ctx.Error(cwhere, ": unknown component type");
            continue;
        }
        if (c.contains("enabled")) {
            if (c["enabled"].is_boolean())
                component->SetEnabled(c["enabled"].get<bool>());
            else
                ctx.Error(cwhere, ": field 'enabled': expected a bool");
        }
        // Added first, so fields that live on the object (a UI element's position) have it.
        Component* added = go.AddComponent(std::move(component));
        if (!added) continue;
        JsonFieldReader reader(ctx, c, cwhere);
        added->Reflect(reader);
        reader.ReportUnknown({"type", "enabled"});
    }
}

GameObject* BuildObject(BuildContext& ctx, const json& o, Transform* parent,
                        const std::string& parentPath) {
    if (!o.is_object()) {
        ctx.Error("an object entry is ", TypeName(o), ", not an object");
        return nullptr;
    }
    std::string name = "GameObject";
    if (o.contains("name") && o["name"].is_string()) name = o["name"].get<std::string>();
    const std::string path = parentPath.empty() ? name : parentPath + "/" + name;
    const std::string where = "object '" + path + "'";

    std::unique_ptr<GameObject> owned;
    if (o.contains("prefab")) {
        // An instance of a template, with its own name, pose and extra components.
        const json& p = o["prefab"];
        GameObject* t =
            p.is_string() ? Engine::Current().assets().LoadTemplate(p.get<std::string>()) : nullptr;
        if (!t) {
            ctx.Error(where, ": field 'prefab': missing template ", p.dump());
            return nullptr;
        }
        ObjectTree copy;
        ObjectCloner::CloneTree(*t, copy);
        owned = std::move(copy.front());
        owned->SetName(name);
        GameObject* rootCopy = owned.get();
        if (parent) rootCopy->transform().SetParent(parent, false);
        ctx.built.push_back(std::move(owned));
        for (size_t i = 1; i < copy.size(); ++i) ctx.built.push_back(std::move(copy[i]));
        ApplyHeader(ctx, where, o, *rootCopy);
        BuildComponents(ctx, where, o, *rootCopy);
        ctx.byPath.emplace(path, rootCopy);
        ctx.byName[name].push_back(rootCopy);
        return rootCopy;
    }

    owned = std::make_unique<GameObject>(name);
    GameObject* go = owned.get();
    ctx.built.push_back(std::move(owned));
    if (parent) go->transform().SetParent(parent, false);
    if (!ctx.byPath.emplace(path, go).second)
        Log::Warning(ctx.file, ": ", where,
                     ": another object has the same path; references "
                     "find the first");
    ctx.byName[name].push_back(go);

    for (auto it = o.begin(); it != o.end(); ++it) {
        static const char* const known[] = {"name",     "active",   "layer", "tag",
                                            "position", "rotation", "scale", "components",
                                            "children", "prefab"};
        bool ok = false;
        for (const char* k : known) ok |= it.key() == k;
        if (!ok) ctx.Error(where, ": unknown field '", it.key(), "'");
    }
    if (o.contains("name") && !o["name"].is_string())
        ctx.Error(where, ": field 'name': expected a string");
    ApplyHeader(ctx, where, o, *go);
    BuildComponents(ctx, where, o, *go);
    if (o.contains("children")) {
        const json& children = o["children"];
        if (!children.is_array()) {
            ctx.Error(where, ": field 'children': expected an array");
        } else {
            for (const json& child : children) BuildObject(ctx, child, &go->transform(), path);
        }
    }
    return go;
}

void ResolveRefs(BuildContext& ctx) {
    for (const PendingRef& r : ctx.refs) {
        GameObject* found = nullptr;
        if (auto it = ctx.byPath.find(r.path); it != ctx.byPath.end()) {
            found = it->second;
        } else if (auto n = ctx.byName.find(r.path); n != ctx.byName.end()) {
            if (n->second.size() > 1)
                Log::Warning(ctx.file, ": ", r.where, ": the name '", r.path,
                             "' is used more than once; the first is taken");
            found = n->second.front();
        }
        if (!found) {
            ctx.Error(r.where, ": no object '", r.path, "' in this file");
            continue;
        }
        Object* target = r.resolve(*found);
        if (!target) {
            ctx.Error(r.where, ": object '", r.path, "' has no component of the field's type");
            continue;
        }
        r.field->SetObject(target);
    }
    ctx.refs.clear();
}

std::shared_ptr<SceneDocument> ParseText(std::string_view text, std::string_view label) {
    auto doc = std::make_shared<SceneDocument>();
    doc->label = std::string(label);
    try {
        doc->root = json::parse(text.begin(), text.end(), nullptr, true, true);
    } catch (const json::parse_error& e) {
        Log::Error(label, ": not valid JSON: ", e.what());
        return nullptr;
    }
    return doc;
}

}  // namespace

std::shared_ptr<SceneDocument> SceneLoader::Parse(std::string_view text,
                                                  std::string_view fileLabel) {
    return ParseText(text, fileLabel);
}

bool SceneLoader::Build(const SceneDocument& doc, Scene& scene) {
    BuildContext ctx;
    ctx.file = doc.label;
    const json& root = doc.root;
    if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
        ctx.Error("expected an object with an \"objects\" array");
        return false;
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "objects" && it.key() != "name")
            ctx.Error("unknown field '", it.key(), "'");
    for (const json& o : root["objects"]) BuildObject(ctx, o, nullptr, "");
    ResolveRefs(ctx);
    for (auto& go : ctx.built) {
        std::vector<std::unique_ptr<GameObject>> one;
        one.push_back(std::move(go));
        scene.AdoptTree(one);
    }
    return ctx.errors == 0;
}

bool SceneLoader::LoadScene(std::string_view text, std::string_view fileLabel, Scene& scene) {
    auto doc = ParseText(text, fileLabel);
    return doc && Build(*doc, scene);
}

ObjectTree SceneLoader::LoadTemplate(std::string_view text, std::string_view fileLabel) {
    auto doc = ParseText(text, fileLabel);
    if (!doc) return {};
    BuildContext ctx;
    ctx.file = doc->label;
    if (!doc->root.is_object()) {
        ctx.Error("a template file holds one object");
        return {};
    }
    BuildObject(ctx, doc->root, nullptr, "");
    ResolveRefs(ctx);
    return std::move(ctx.built);
}

bool SceneLoader::ApplyFields(std::string_view text, std::string_view label, Component& component) {
    auto doc = ParseText(text, label);
    if (!doc) return false;
    BuildContext ctx;
    ctx.file = std::string(label);
    JsonFieldReader reader(ctx, doc->root, "component");
    component.Reflect(reader);
    reader.ReportUnknown({"type", "enabled"});
    return ctx.errors == 0;
}

}  // namespace parapet
