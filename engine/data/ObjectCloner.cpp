/*
 * Copies an object with its children and components, then rewires the copy so that references
 * among the originals point at their counterparts. CloneTree works in two passes over an
 * old-to-new table: the first creates the objects and fills the table, the second reflects the
 * copied components through a field visitor that swaps the pointers. InstantiateInto adds the
 * name, parent and pose, and only then hands the tree to a scene. The Instantiate overloads choose
 * that scene.
 */
#include "engine/data/ObjectCloner.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/data/ComponentRegistry.h"
#include "engine/data/Fields.h"

namespace parapet {

namespace {

// Points every reference into the original tree at the matching object of the copy.
class RemapFields final : public Fields {
public:
    explicit RemapFields(const std::vector<std::pair<const Object*, Object*>>& m) : map(m) {}

    void Field(std::string_view, bool&) override {}
    void Field(std::string_view, int&) override {}
    void Field(std::string_view, int64_t&) override {}
    void Field(std::string_view, float&) override {}
    void Field(std::string_view, std::string&) override {}
    void Field(std::string_view, Vector2&) override {}
    void Field(std::string_view, Vector3&) override {}
    void Field(std::string_view, Color&) override {}
    void Field(std::string_view, LayerMask&) override {}
    void Enum(std::string_view, int&, std::span<const EnumName>) override {}
    // Records and arrays are walked with this same visitor, so references nested inside them are
    // remapped too.
    void Record(std::string_view, RecordAccess& record) override { record.Visit(*this); }
    void Array(std::string_view, ArrayAccess& array) override {
        for (size_t i = 0; i < array.Size(); ++i) array.VisitElement(i, *this);
    }
    void Reference(std::string_view, RefBase& ref, RefResolver, std::string_view) override {
        const Object* target = ref.GetObject();
        if (!target) return;
        // Binary search by address, which needs the table sorted. A target with no entry, such as
        // an object outside the copied tree, is left as it is.
        auto it = std::lower_bound(map.begin(), map.end(), target,
                                   [](const auto& e, const Object* o) { return e.first < o; });
        if (it != map.end() && it->first == target) ref.SetObject(it->second);
    }
    void AssetField(std::string_view, std::shared_ptr<Asset>&, std::string_view) override {}

private:
    const std::vector<std::pair<const Object*, Object*>>& map;
};

}  // namespace

void ObjectCloner::CloneTree(const GameObject& original, ObjectTree& out) {
    ComponentRegistry& registry = ComponentRegistry::Current();
    std::vector<std::pair<const Object*, Object*>> map;
    // `out` may already hold other trees; only objects from this index on are rewired.
    const size_t first = out.size();

    // Each entry pairs a source with its parent's copied transform. For a root R with children A
    // and B, B is pushed before A, so A and its whole subtree come out before B, and a parent
    // always precedes its children in `out`.
    std::vector<std::pair<const GameObject*, Transform*>> stack{{&original, nullptr}};
    while (!stack.empty()) {
        auto [src, parent] = stack.back();
        stack.pop_back();
        auto copy = std::make_unique<GameObject>(src->name());
        copy->layer = src->layer;
        copy->tag = src->tag;
        copy->SetActive(src->activeSelf());
        Transform& t = copy->transform();
        const Transform& st = src->transform();
        if (parent) t.SetParent(parent, false);
        // The local pose is written after parenting, so the original's local values are what
        // remains.
        t.SetLocalPosition(st.localPosition());
        t.SetLocalEulerAngles(st.localEulerAngles());
        t.SetLocalScale(st.localScale());
        map.emplace_back(src, copy.get());
        map.emplace_back(&st, &t);
        const auto& comps = src->Components();
        // Index 0 is skipped because the transform comes with the object and was mapped above.
        for (size_t i = 1; i < comps.size(); ++i) {
            if (comps[i]->DestroyQueued()) continue;
            std::unique_ptr<Component> c = registry.Clone(*comps[i]);
            if (!c) continue;
            map.emplace_back(comps[i].get(), c.get());
            copy->AddComponent(std::move(c));
        }
        // Children in their order: push in reverse so the first child is copied first.
        for (int i = st.childCount() - 1; i >= 0; --i)
            stack.emplace_back(&st.GetChild(i)->gameObject(), &t);
        out.push_back(std::move(copy));
    }

    // Rewiring waits until the walk is done, since a component may refer to an object copied
    // later.
    std::sort(map.begin(), map.end());
    RemapFields remap(map);
    for (size_t i = first; i < out.size(); ++i) {
        const auto& comps = out[i]->Components();
        for (size_t c = 1; c < comps.size(); ++c) comps[c]->Reflect(remap);
    }
}

GameObject* ObjectCloner::InstantiateInto(Scene& scene, const GameObject& original,
                                          const Vector3* position, const Vector3* eulerAngles,
                                          Transform* parent) {
    ObjectTree tree;
    CloneTree(original, tree);
    GameObject* root = tree.front().get();
    root->SetName(original.name() + "(Clone)");
    Transform& t = root->transform();
    // World position and angles are set after parenting, so they hold under the new parent; a null
    // pointer keeps the copied value.
    if (parent) t.SetParent(parent, false);
    if (position) t.SetPosition(*position);
    if (eulerAngles) t.SetEulerAngles(*eulerAngles);
    scene.AdoptTree(tree);
    return root;
}

GameObject* ObjectCloner::Instantiate(const GameObject& original, Vector3 position,
                                      Vector3 eulerAngles, Transform* parent) {
    // A parent outside any scene gives null here, and the active scene is used instead.
    Scene* scene = parent ? parent->gameObject().scene() : &SceneManager::GetActiveScene();
    return InstantiateInto(scene ? *scene : SceneManager::GetActiveScene(), original, &position,
                           &eulerAngles, parent);
}

// With null pose pointers the root keeps the original's local pose, now relative to `parent`.
GameObject* ObjectCloner::Instantiate(const GameObject& original, Transform* parent) {
    Scene* scene = parent ? parent->gameObject().scene() : &SceneManager::GetActiveScene();
    return InstantiateInto(scene ? *scene : SceneManager::GetActiveScene(), original, nullptr,
                           nullptr, parent);
}

}  // namespace parapet
