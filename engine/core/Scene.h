#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace parapet {

// A loaded scene: owns its objects in creation order, and keeps one list per frame phase of the
// components that take part in it, in the order they joined the scene (the order the engine
// calls them in). Every walk here keeps the mutation rule written in Component.h.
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
                if (!go || go->DestroyQueued() || (!includeInactive && !go->activeInHierarchy()))
                    continue;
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
    // Calls FixedUpdate, Update or LateUpdate on every started, active and enabled component
    // that overrides it.
    void RunPhase(FramePhase phase);
    // Calls f on every started, active and enabled component (rare broadcasts: focus, pause).
    template <class F>
    void ForEachActiveComponent(F&& f) {
        BeginWalk();
        const size_t count = objects.size();
        for (size_t i = 0; i < count; ++i) {
            GameObject* go = objects[i].get();
            if (!go || !go->activeInHierarchy() || go->DestroyQueued()) continue;
            const auto& comps = go->Components();
            for (size_t j = 0; j < comps.size(); ++j) {
                Component* c = comps[j].get();
                if (c->RunsInFrame()) f(*c);
                if (!go->activeInHierarchy() || objects[i].get() != go) break;
            }
        }
        EndWalk();
    }
    bool Walking() const { return walkDepth > 0; }
    void MergeAdded();
    void QueueDestroy(GameObject* go);
    void QueueDestroy(Component* c);
    void ApplyDestroys();
    size_t ObjectCount() const { return objects.size() + added.size(); }

private:
    friend class Component;
    friend class GameObject;
    void DestroyNow(GameObject* go);
    // Components join the phase lists when they enter the scene and leave them (an empty slot)
    // before they are freed or move to another scene.
    void Enlist(GameObject& go);
    void Enlist(Component& c);
    void Forget(GameObject& go);
    void Forget(Component& c);
    // A component started, was enabled or disabled, or is going: its flags in the phase lists
    // follow.
    void RunsInFrameChanged(const Component& c);
    // The component's place in phase list p, or -1 when it is not (or no longer) there.
    int32_t SlotIn(const Component& c, size_t p) const;
    void BeginWalk() { ++walkDepth; }
    void EndWalk();
    void Compact();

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
    std::vector<Ref<GameObject>> destroyBatch;
    std::vector<Ref<Component>> componentDestroyBatch;
    std::vector<Component*> phaseLists[3];
    // Beside each list, whether its component takes the call now: the walk skips the ones that
    // do not (pooled objects waiting inactive, by the thousand) without reading them.
    std::vector<uint8_t> phaseRuns[3];
    std::vector<GameObject*> doomed;  // the subtree being destroyed
    int walkDepth = 0;
    bool holes = false;  // empty slots in the object or phase lists, compacted after the walk
};

}  // namespace parapet
