#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace parapet {

// A loaded scene: owns its objects, in creation order, which is also the order the engine calls
// them in. Objects created while the engine walks the scene are appended after the walk.
class Scene {
public:
    Scene(std::string_view name, int buildIndex);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return sceneName; }
    int buildIndex() const { return index; }
    bool isLoaded() const { return loaded; }
    bool IsActivated() const { return activated; }

    // Creates an (active) object in this scene. Its components wake when it is activated.
    GameObject* CreateGameObject(std::string_view name);
    // Takes an object (and, through the transform, nothing else: callers add children one by one).
    GameObject* Adopt(std::unique_ptr<GameObject> object);
    // Takes a built tree (root first); the root wakes with its children if the scene is awake.
    GameObject* AdoptTree(std::vector<std::unique_ptr<GameObject>>& tree);
    // Moves an object and its children to another scene (kept across loads).
    void MoveTo(GameObject* root, Scene& target);

    // Wakes every object that is active: Awake and OnEnable, object by object. Called once after
    // a scene has been built.
    void Activate();
    void Unload();

    template <class T>
    void FindObjectsOfType(std::vector<T*>& out, bool includeInactive = false) const {
        for (const auto& list : {&objects, &added})
            for (const auto& go : *list) {
                if (go->DestroyQueued() || (!includeInactive && !go->activeInHierarchy())) continue;
                for (const auto& c : go->Components()) {
                    if (!includeInactive && !c->enabled()) continue;
                    if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
                }
            }
    }
    template <class T>
    T* FindObjectOfType() const {
        std::vector<T*> found;
        FindObjectsOfType(found);
        return found.empty() ? nullptr : found.front();
    }
    GameObject* Find(std::string_view name) const;
    void GetRootGameObjects(std::vector<GameObject*>& out) const;

    // The engine's walks over the scene.
    void QueueStart(Component* c);
    void RunStarts();
    template <class F>
    void ForEachActiveComponent(F&& f) {
        const size_t count = objects.size();
        for (size_t i = 0; i < count; ++i) {
            GameObject* go = objects[i].get();
            if (!go->activeInHierarchy() || go->DestroyQueued()) continue;
            const auto& comps = go->Components();
            for (size_t j = 0; j < comps.size(); ++j) {
                Component* c = comps[j].get();
                if (c->enabled() && !c->destroyQueued && c->started) f(*c);
                if (!go->activeInHierarchy()) break;
            }
        }
    }
    void MergeAdded();
    void QueueDestroy(GameObject* go);
    void QueueDestroy(Component* c);
    void ApplyDestroys();
    size_t ObjectCount() const { return objects.size() + added.size(); }

private:
    void DestroyNow(GameObject* go);

    std::string sceneName;
    int index;
    bool loaded = true;
    bool activated = false;
    std::vector<std::unique_ptr<GameObject>> objects;
    std::vector<std::unique_ptr<GameObject>> added;
    std::vector<Ref<Component>> pendingStart;
    std::vector<Ref<Component>> startBatch;
    std::vector<Ref<GameObject>> destroyQueue;
    std::vector<Ref<Component>> componentDestroyQueue;
    bool walking = false;
};

}  // namespace parapet
