/*
 * Builds game objects from JSON text, and sets the fields of existing components from it. Parsed
 * text becomes a SceneDocument; BuildObject then walks its object entries, creating objects,
 * components and children, while a field reader passed to a component's Reflect pulls the values
 * out by name. A BuildContext carries the shared state of one run: the objects made, the lookup
 * tables, the waiting references and the error count. In scene and template builds, ResolveRefs
 * settles references by path after the walk, before a scene or caller receives the objects. Errors
 * are logged and counted, and the build goes on with what it can read.
 */
#include "engine/data/SceneLoader.h"

#include "engine/data/JsonText.h"

#include <climits>
#include <cstdint>
#include <map>
#include <set>
#include <vector>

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

// Parsed text with the label that messages print. A build only reads it, so one document can be
// built more than once.
struct SceneDocument {
    std::string label;
    json root;
};

namespace {

// A {"ref": path} field waiting for the whole file to be built. `field` points into a live
// component, so that component, and any array holding the field, must stay in place until
// ResolveRefs runs; `where` names the field for messages.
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
    // Full paths such as "Canvas/Button", with the first object kept on a duplicate; `byName`
    // below keeps all entered objects of a name in build order. Both hold plain pointers to
    // objects owned by `built`.
    std::map<std::string, GameObject*> byPath;
    std::map<std::string, std::vector<GameObject*>> byName;
    std::vector<PendingRef> refs;
    int errors = 0;
    int depth = 0;  // of the object being built: 0 for the file's top objects
    // Members no field asks for are errors in scenes and prefabs (a typo would pass silently);
    // tables that translators extend warn once per member name instead.
    SceneLoader::UnknownMembers unknownMembers = SceneLoader::UnknownMembers::Error;
    std::set<std::string, std::less<>> warnedUnknown;
    // The text read, when the loader still has it: messages about a field then give its line.
    std::optional<JsonLineIndex> lines;

    // Only ReadFields fills `lines`; in scene and template builds the JSON pointers stay empty and
    // messages carry no line.
    bool KnowsLines() const { return lines.has_value(); }
    // " (line 12)" for the value at a JSON pointer, or nothing.
    std::string LineOf(const std::string& pointer) {
        if (!KnowsLines() || pointer.empty()) return {};
        const std::optional<int> line = lines->LineOf(pointer);
        return line ? Log::Join(" (line ", *line, ")") : std::string();
    }

    template <class... A>
    void Error(const A&... parts) {
        ++errors;
        Log::Error(file, ": ", parts...);
    }
    // `pointer` names the member for its line, when the text's lines are known.
    void Unknown(const std::string& where, const std::string& member,
                 const std::string& pointer = {}) {
        // Error mode reports each occurrence and fails the build. Otherwise the set's insert tells
        // whether the name is new: a member "note" in ten entries gives one warning and no error.
        if (unknownMembers == SceneLoader::UnknownMembers::Error) {
            Error(where, ": unknown field '", member, "'", LineOf(pointer));
        } else if (warnedUnknown.insert(member).second) {
            Log::Warning(file, ": ", where, ": unknown field '", member,
                         "' is ignored (said once per name)");
        }
    }
};

// The last line of defence of a build step: fields catch their own errors, so this only
// names the object when something outside a field goes wrong, and the build goes on.
template <class Step>
void Guarded(BuildContext& ctx, std::string_view where, Step&& step) {
    // Only JSON library exceptions are caught; other kinds pass through. What the step had done
    // before the throw stays, such as an object already in `built`.
    try {
        step();
    } catch (const json::exception& e) {
        ctx.Error(where, ": ", JsonErrorReason(e));
    }
}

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
    // `at` is the node's JSON pointer, kept only while the build knows the text's lines.
    JsonFieldReader(BuildContext& c, const json& node, std::string where, std::string at = {})
        : ctx(c), current(&node), location(std::move(where)), pointer(std::move(at)) {}

    // Members of the object that no field asked for.
    void ReportUnknown(std::initializer_list<std::string_view> allowed) {
        // Call this after the fields have been read, since `visited` is filled by those reads.
        // `allowed` lists members that the caller deals with itself, such as "type".
        if (!current->is_object()) return;
        for (auto it = current->begin(); it != current->end(); ++it) {
            const std::string& key = it.key();
            bool known = false;
            for (std::string_view a : allowed) known |= key == a;
            for (const std::string& v : visited) known |= key == v;
            if (!known) ctx.Unknown(location, key, Below(key));
        }
    }

    void Field(std::string_view name, bool& v) override {
        Read(name, [&](const json& j) {
            if (j.is_boolean())
                v = j.get<bool>();
            else
                Mistyped(name, "a bool", j);
        });
    }
    void Field(std::string_view name, int& v) override {
        Read(name, [&](const json& j) {
            if (std::optional<int> n = JsonInteger<int>(j))
                v = *n;
            else
                Mistyped(name, "a whole number", j, WholeNumberRange(INT_MIN, INT_MAX));
        });
    }
    void Field(std::string_view name, int64_t& v) override {
        Read(name, [&](const json& j) {
            if (std::optional<int64_t> n = JsonInteger<int64_t>(j))
                v = *n;
            else
                Mistyped(name, "a whole number", j, WholeNumberRange(INT64_MIN, INT64_MAX));
        });
    }
    void Field(std::string_view name, float& v) override {
        Read(name, [&](const json& j) {
            if (std::optional<float> f = JsonFloat(j))
                v = *f;
            else
                Mistyped(name, "a number", j, "that fits a float");
        });
    }
    void Field(std::string_view name, std::string& v) override {
        Read(name, [&](const json& j) {
            if (j.is_string())
                v = j.get<std::string>();
            else
                Mistyped(name, "a string", j);
        });
    }
    void Field(std::string_view name, Vector2& v) override {
        Read(name, [&](const json& j) {
            // The scratch array starts from the current value and is copied back only on success,
            // so a bad element can't leave a half-changed vector.
            float xyz[3] = {v.x, v.y, 0};
            if (ReadVector(j, xyz, 2))
                v = {xyz[0], xyz[1]};
            else
                Mistyped(name, "[x, y]", j);
        });
    }
    void Field(std::string_view name, Vector3& v) override {
        Read(name, [&](const json& j) {
            // For [1, 2] the third slot still holds v.z, so a two-element array changes x and y
            // and keeps z.
            float xyz[3] = {v.x, v.y, v.z};
            if (ReadVector(j, xyz, 3))
                v = {xyz[0], xyz[1], xyz[2]};
            else
                Mistyped(name, "[x, y, z]", j);
        });
    }
    void Field(std::string_view name, Color& v) override {
        Read(name, [&](const json& j) {
            // Alpha starts at 1, so [1, 0, 0] gives an opaque red. The size is checked before
            // ReadFloats, which writes as many elements as the array has and would otherwise
            // overrun the four slots.
            float rgba[4] = {0, 0, 0, 1};
            if (j.is_string()) {
                if (!Color::FromHex(j.get<std::string>().c_str(), v))
                    Mistyped(name, "\"#rrggbb\" or \"#rrggbbaa\"", j);
            } else if (j.is_array() && (j.size() == 3 || j.size() == 4) && ReadFloats(j, rgba)) {
                v = {rgba[0], rgba[1], rgba[2], rgba[3]};
            } else {
                Mistyped(name, "a colour", j);
            }
        });
    }
    void Field(std::string_view name, LayerMask& v) override {
        Read(name, [&](const json& j) {
            if (j.is_number()) {
                // A number is the raw mask, not a layer index: 5 sets bits 0 and 2.
                if (std::optional<long long> bits = JsonWholeNumber(j, 0, UINT32_MAX))
                    v.value = static_cast<uint32_t>(*bits);
                else
                    Mistyped(name, "layer bits", j, WholeNumberRange(0, UINT32_MAX));
            } else if (j.is_string() || j.is_array()) {
                // Names build a fresh mask that replaces the old value. An unknown name or a
                // non-string element counts an error and adds no bit, while the other names still
                // count.
                LayerMask m;
                auto add = [&](const json& e) {
                    int layer = e.is_string() ? LayerMask::NameToLayer(e.get<std::string>()) : -1;
                    if (layer < 0)
                        ctx.Error(location, ": field '", name, "': unknown layer ", JsonPreview(e),
                                  Line(name));
                    else
                        m.value |= 1u << layer;
                };
                if (j.is_string())
                    add(j);
                else
                    for (const json& e : j) add(e);
                v = m;
            } else {
                Mistyped(name, "layer names or bits", j);
            }
        });
    }
    void Enum(std::string_view name, int& v, std::span<const EnumName> names) override {
        Read(name, [&](const json& j) {
            if (j.is_number()) {
                // A number is taken as it stands, without matching it against `names`.
                if (std::optional<int> n = JsonInteger<int>(j))
                    v = *n;
                else
                    Mistyped(name, "a name or a whole number", j,
                             WholeNumberRange(INT_MIN, INT_MAX));
            } else if (j.is_string()) {
                const std::string s = j.get<std::string>();
                for (const EnumName& n : names)
                    if (s == n.name) {
                        v = n.value;
                        return;
                    }
                ctx.Error(location, ": field '", name, "': unknown value \"", s, "\"", Line(name));
            } else {
                Mistyped(name, "a name or a number", j);
            }
        });
    }
    void Record(std::string_view name, RecordAccess& record) override {
        Read(name, [&](const json& j) {
            if (!j.is_object()) return Mistyped(name, "an object", j);
            // The nested reader has its own `visited` list, so unknown members are judged per
            // object. With an empty name, as for an array element, the record keeps the element's
            // location.
            JsonFieldReader nested(
                ctx, j, name.empty() ? location : location + "." + std::string(name), Below(name));
            record.Visit(nested);
            nested.ReportUnknown({});
        });
    }
    void Array(std::string_view name, ArrayAccess& array) override {
        Read(name, [&](const json& j) {
            if (!j.is_array()) return Mistyped(name, "an array", j);
            // Sized before any element is visited: a reference inside an element stores its
            // address in ctx.refs, and a later resize could move it.
            array.Resize(j.size());
            const std::string items = Below(name);
            for (size_t i = 0; i < j.size(); ++i) {
                // Element 1 of "waves" gets a location ending in ".waves[1]" and, when lines are
                // known, a pointer ending in "/waves/1".
                JsonFieldReader element(
                    ctx, j[i], location + "." + Label(name) + "[" + std::to_string(i) + "]",
                    ctx.KnowsLines() ? items + "/" + std::to_string(i) : std::string());
                array.VisitElement(i, element);
            }
        });
    }
    void Reference(std::string_view name, RefBase& ref, RefResolver resolve,
                   std::string_view) override {
        Read(name, [&](const json& j) {
            const auto path = j.is_object() ? j.find("ref") : j.end();
            const auto prefabName = j.is_object() ? j.find("prefab") : j.end();
            if (j.is_null()) {
                ref = RefBase();
            } else if (path != j.end() && path->is_string()) {
                // The target may come later in the file, so only the request is stored; `ref`
                // keeps its old value until ResolveRefs.
                ctx.refs.push_back(
                    {&ref, resolve, path->get<std::string>(), location + "." + Label(name)});
            } else if (prefabName != j.end() && prefabName->is_string()) {
                const std::string prefab = prefabName->get<std::string>();
                GameObject* t = AssetDatabase::Current().LoadTemplate(prefab);
                if (!t) {
                    ctx.Error(location, ": field '", name, "': missing template '", prefab, "'",
                              Line(name));
                    return;
                }
                // The template is loaded already, so this kind is settled at once and points into
                // the template itself, not into a copy. Without a matching component the error is
                // counted and the reference is set to null.
                Object* target = resolve(*t);
                if (!target)
                    ctx.Error(location, ": field '", name, "': template '", prefab,
                              "' has no component of the field's type", Line(name));
                ref.SetObject(target);
            } else {
                Mistyped(name, "{\"ref\": path}, {\"prefab\": name} or null", j);
            }
        });
    }
    void AssetField(std::string_view name, std::shared_ptr<Asset>& asset,
                    std::string_view kind) override {
        Read(name, [&](const json& j) {
            if (j.is_null()) {
                asset.reset();
                return;
            }
            if (!j.is_string()) return Mistyped(name, "an asset name", j);
            const std::string assetName = j.get<std::string>();
            // A failed load leaves the field empty, not at its former asset.
            asset = AssetDatabase::Current().Load(kind, assetName);
            if (!asset)
                ctx.Error(location, ": field '", name, "': missing ", kind, " '", assetName, "'",
                          Line(name));
        });
    }

private:
    static std::string Label(std::string_view name) {
        return name.empty() ? std::string("[]") : std::string(name);
    }
    // The pointer of a field of this node (the node itself for an array's element).
    std::string Below(std::string_view name) const {
        // The name "a/b" under "/waves/1" gives "/waves/1/a~1b". Without known lines the pointer
        // is empty and stays so, which saves building strings that no message would use.
        if (!ctx.KnowsLines() || name.empty()) return pointer;
        return pointer + "/" + JsonPointerStep(name);
    }
    // " (line 12)" after a message about a field, when the text's lines are known.
    std::string Line(std::string_view name) const {
        return ctx.KnowsLines() ? ctx.LineOf(Below(name)) : std::string();
    }
    const json* Get(std::string_view name) {
        if (name.empty()) return current;
        if (!current->is_object()) return nullptr;
        auto it = current->find(name);
        if (it == current->end()) return nullptr;
        // Only members that exist are noted, for ReportUnknown. The empty name never gets here, as
        // it means the node itself.
        visited.emplace_back(name);
        return &*it;
    }
    // Every field is read through here: whatever the JSON library throws while one field is
    // read is logged with the file, object and field, and the next field is read.
    template <class ReadValue>
    void Read(std::string_view name, ReadValue&& read) {
        const json* j = Get(name);
        if (!j) return;
        try {
            read(*j);
        } catch (const json::exception& e) {
            ctx.Error(location, ": field '", Label(name), "': ", JsonErrorReason(e), Line(name));
        }
    }
    void Mistyped(std::string_view name, const char* expected, const json& got,
                  std::string_view range = {}) {
        // The range matters only when a number was given: "expected a whole number from 0 to
        // 100, got 4e+19".
        if (!got.is_number()) range = {};
        ctx.Error(location, ": field '", Label(name), "': expected ", expected,
                  range.empty() ? "" : " ", range, ", got ",
                  got.is_number() ? JsonPreview(got) : std::string(TypeName(got)), Line(name));
    }
    // All elements of an array as floats, or false when one is not a number that fits.
    static bool ReadFloats(const json& j, float* out) {
        // The caller bounds the array's size, as `out` has no length here. On false the elements
        // before the bad one are already written, so callers pass scratch storage.
        for (size_t i = 0; i < j.size(); ++i) {
            std::optional<float> f = JsonFloat(j[i]);
            if (!f) return false;
            out[i] = *f;
        }
        return true;
    }
    static bool ReadVector(const json& j, float* out, int maxCount) {
        if (j.is_array() && j.size() >= 2 && static_cast<int>(j.size()) <= maxCount)
            return ReadFloats(j, out);
        // The object form needs x and y; a missing z keeps the value the caller put in `out`.
        if (j.is_object() && j.contains("x") && j.contains("y")) {
            const char* keys[3] = {"x", "y", "z"};
            for (int i = 0; i < maxCount; ++i) {
                const auto it = j.find(keys[i]);
                if (it == j.end()) continue;
                std::optional<float> f = JsonFloat(*it);
                if (!f) return false;
                out[i] = *f;
            }
            return true;
        }
        return false;
    }

    BuildContext& ctx;
    const json* current;
    std::string location;
    std::string pointer;
    std::vector<std::string> visited;
};

// Sets the local pose from position, rotation and scale. A missing or malformed member returns the
// current value, so writing it back keeps the pose; on a template copy that is the template's
// pose.
void ApplyTransform(BuildContext& ctx, const std::string& where, const json& o, GameObject& go) {
    Transform& t = go.transform();
    auto vec = [&](const char* key, Vector3 v) -> Vector3 {
        const auto it = o.find(key);
        if (it == o.end()) return v;
        const json& j = *it;
        const std::optional<float> single = JsonFloat(j);
        // A single number is shorthand for two of the members: scale 2 becomes (2, 2, 2) and
        // rotation 90 becomes (0, 0, 90). For position it falls through to the error.
        if (single && std::string_view(key) == "scale") return {*single, *single, *single};
        if (single && std::string_view(key) == "rotation") return {0, 0, *single};
        if (j.is_array() && (j.size() == 2 || j.size() == 3)) {
            float xyz[3] = {v.x, v.y, v.z};
            bool ok = true;
            for (size_t i = 0; i < j.size(); ++i) {
                const std::optional<float> f = JsonFloat(j[i]);
                ok &= f.has_value();
                if (f) xyz[i] = *f;
            }
            if (ok) return {xyz[0], xyz[1], xyz[2]};
        }
        ctx.Error(where, ": field '", key, "': expected [x, y] or [x, y, z] of numbers, got ",
                  j.is_number() ? JsonPreview(j) : std::string(TypeName(j)));
        return v;
    };
    t.SetLocalPosition(vec("position", t.localPosition()));
    t.SetLocalEulerAngles(vec("rotation", t.localEulerAngles()));
    t.SetLocalScale(vec("scale", t.localScale()));
}

// Absent members leave the object alone, so a template instance keeps the template's layer, tag
// and active state unless the entry names them. `contains` comes first each time because indexing
// a const JSON object by a missing key is undefined.
void ApplyHeader(BuildContext& ctx, const std::string& where, const json& o, GameObject& go) {
    if (o.contains("active")) {
        if (o["active"].is_boolean())
            go.SetActive(o["active"].get<bool>());
        else
            ctx.Error(where, ": field 'active': expected a bool, got ", TypeName(o["active"]));
    }
    if (o.contains("layer")) {
        const json& l = o["layer"];
        // 5 and 5.0 are both layer 5. 32 is out of range and not a name, so it ends as -1 and is
        // reported.
        const std::optional<long long> index = JsonWholeNumber(l, 0, 31);
        const int layer = index           ? static_cast<int>(*index)
                          : l.is_string() ? LayerMask::NameToLayer(l.get<std::string>())
                                          : -1;
        if (layer < 0 || layer > 31)
            ctx.Error(where, ": field 'layer': unknown layer ", JsonPreview(l));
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

// Adds to the components the object already has, which for a template instance are the copied
// ones. A bad entry is skipped with an error, and the rest are still built.
void BuildComponents(BuildContext& ctx, const std::string& where, const json& o, GameObject& go) {
    if (!o.contains("components")) return;
    const json& list = o["components"];
    if (!list.is_array()) {
        ctx.Error(where, ": field 'components': expected an array, got ", TypeName(list));
        return;
    }
    ComponentRegistry& registry = ComponentRegistry::Current();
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
        // If this step fails, the component stays on the object with the fields read so far.
        Guarded(ctx, cwhere, [&] {
            JsonFieldReader reader(ctx, c, cwhere);
            added->Reflect(reader);
            reader.ReportUnknown({"type", "enabled"});
        });
    }
}

// Builds one entry and, by recursion, its children. The new object goes into ctx.built before its
// children, which keeps parents first, and is owned there; the returned pointer is only a view.
// Null means the entry was left out.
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
            p.is_string() ? AssetDatabase::Current().LoadTemplate(p.get<std::string>()) : nullptr;
        if (!t) {
            ctx.Error(where, ": field 'prefab': missing template ", JsonPreview(p));
            return nullptr;
        }
        ObjectTree copy;
        // References among the template's objects already point into the copy when this returns,
        // so none of them goes through ctx.refs.
        ObjectCloner::CloneTree(*t, copy);
        owned = std::move(copy.front());
        owned->SetName(name);
        GameObject* rootCopy = owned.get();
        if (parent) rootCopy->transform().SetParent(parent, false);
        ctx.built.push_back(std::move(owned));
        for (size_t i = 1; i < copy.size(); ++i) ctx.built.push_back(std::move(copy[i]));
        ApplyHeader(ctx, where, o, *rootCopy);
        BuildComponents(ctx, where, o, *rootCopy);
        // Only the instance's root is entered, so a path or name in this file doesn't find objects
        // inside the template copy.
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

    // Typos are reported here because the members of an object entry are read directly, not
    // through a field reader that tracks them.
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
            // Real content nests a few levels; a file nesting thousands would exhaust the stack.
            constexpr int kMaxDepth = 64;
            // Top objects have depth 0, so children are built for depths 0 to 63; an object at
            // depth 64 is still made, but its own children are dropped. An empty list there is no
            // error.
            if (ctx.depth >= kMaxDepth && !children.empty()) {
                ctx.Error(where, ": children nested deeper than ", kMaxDepth,
                          " levels are left out");
            } else {
                // The destructor restores the depth even when an exception leaves the loop. Build
                // catches it and goes on to the next top object, which must start again at 0.
                struct Deeper {
                    int& depth;
                    explicit Deeper(int& d) : depth(++d) {}
                    ~Deeper() { --depth; }
                } deeper(ctx.depth);
                for (const json& child : children) BuildObject(ctx, child, &go->transform(), path);
            }
        }
    }
    return go;
}

// Runs once the file's objects exist, so their order in the file doesn't matter to a path. A full
// path is tried first, then a bare name: "Player" finds a top object of that name before
// "Enemies/Player".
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

// Null when the text doesn't parse; ParseJson has then logged the reason. The shape of the root
// isn't checked here, since scenes and templates expect different members.
std::shared_ptr<SceneDocument> ParseText(std::string_view text, std::string_view label) {
    std::optional<json> root = ParseJson(text, label);
    if (!root) return nullptr;
    auto doc = std::make_shared<SceneDocument>();
    doc->label = std::string(label);
    doc->root = std::move(*root);
    return doc;
}

}  // namespace

std::shared_ptr<SceneDocument> SceneLoader::Parse(std::string_view text,
                                                  std::string_view fileLabel) {
    return ParseText(text, fileLabel);
}

// Adds the document's objects to `scene`. False means at least one error was counted, not that
// nothing was added: unless the "objects" array is missing, what could be built still goes in.
bool SceneLoader::Build(const SceneDocument& doc, Scene& scene) {
    BuildContext ctx;
    ctx.file = doc.label;
    const json& root = doc.root;
    // The checks run in this order because indexing by name needs an object, and no guard
    // surrounds this line to catch a type_error.
    if (!root.is_object() || !root.contains("objects") || !root["objects"].is_array()) {
        ctx.Error("expected an object with an \"objects\" array");
        return false;
    }
    for (auto it = root.begin(); it != root.end(); ++it)
        if (it.key() != "objects" && it.key() != "name")
            ctx.Error("unknown field '", it.key(), "'");
    const json& objects = root["objects"];
    for (size_t i = 0; i < objects.size(); ++i) {
        // Guarded one by one, so a library error in objects[1] ends that entry and objects[2] is
        // still built.
        Guarded(ctx, "objects[" + std::to_string(i) + "]",
                [&] { BuildObject(ctx, objects[i], nullptr, ""); });
    }
    // Must come before the loop below, so the scene receives objects whose references are already
    // set.
    ResolveRefs(ctx);
    for (auto& go : ctx.built) {
        // AdoptTree takes a list, so each object goes over as a list of one, parents before
        // children.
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

// Returns the template's objects, root first, without a scene. Errors don't empty the result; it
// is empty when the text doesn't parse, isn't an object or its root can't be built, so check
// before taking the front.
ObjectTree SceneLoader::LoadTemplate(std::string_view text, std::string_view fileLabel) {
    auto doc = ParseText(text, fileLabel);
    if (!doc) return {};
    BuildContext ctx;
    ctx.file = doc->label;
    if (!doc->root.is_object()) {
        ctx.Error("a template file holds one object");
        return {};
    }
    Guarded(ctx, "the template object", [&] { BuildObject(ctx, doc->root, nullptr, ""); });
    ResolveRefs(ctx);
    // `built` is a member, so it isn't moved by itself on return, and a list of unique_ptr can't
    // be copied.
    return std::move(ctx.built);
}

bool SceneLoader::ApplyFields(std::string_view text, std::string_view label, Component& component) {
    return ReadFields(text, label, component, "component", UnknownMembers::Error).clean;
}

// `readable` says that the text parsed to an object, `clean` that no error was counted as well.
// When it is readable but not clean, the fields that read well are already set on the target.
SceneLoader::FieldsRead SceneLoader::ReadFields(std::string_view text, std::string_view label,
                                                Component& target, std::string_view objectName,
                                                UnknownMembers unknown) {
    FieldsRead result;
    auto doc = ParseText(text, label);
    if (!doc) return result;
    BuildContext ctx;
    ctx.file = std::string(label);
    ctx.unknownMembers = unknown;
    // Gives messages their lines. The index only views `text`, which the caller holds for the
    // length of the call.
    ctx.lines.emplace(text);
    if (!doc->root.is_object()) {
        ctx.Error("expected an object, got ", TypeName(doc->root));
        return result;
    }
    result.readable = true;
    const std::string where(objectName);
    Guarded(ctx, where, [&] {
        JsonFieldReader reader(ctx, doc->root, where);
        target.Reflect(reader);
        reader.ReportUnknown({"type", "enabled"});
    });
    result.clean = ctx.errors == 0;
    return result;
}

}  // namespace parapet
