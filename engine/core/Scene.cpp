#include "engine/core/Scene.h"

#include <algorithm>

namespace parapet {

Scene::Scene(std::string_view n, int buildIndex) : sceneName(n), index(buildIndex) {}

Scene::~Scene() {
    Unload();
}

GameObject* Scene::CreateGameObject(std::string_view n) {
    return Adopt(std::make_unique<GameObject>(n));
}

GameObject* Scene::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->AttachToScene(this);
    added.push_back(std::move(object));
    raw->RefreshActiveInHierarchy();
    return raw;
}

GameObject* Scene::AdoptTree(std::vector<std::unique_ptr<GameObject>>& tree) {
    if (tree.empty()) return nullptr;
    GameObject* root = tree.front().get();
    for (auto& go : tree) {
        go->AttachToScene(this);
        added.push_back(std::move(go));
    }
    tree.clear();
    root->RefreshActiveInHierarchy();
    return root;
}

void Scene::MoveTo(GameObject* root, Scene& target) {
    if (root->scene() != this || &target == this) return;
    std::vector<GameObject*> subtree{root};
    for (size_t i = 0; i < subtree.size(); ++i) {
        Transform& t = subtree[i]->transform();
        for (int c = 0; c < t.childCount(); ++c) subtree.push_back(&t.GetChild(c)->gameObject());
    }
    for (auto* list : {&objects, &added}) {
        for (auto& owned : *list) {
            if (!owned || std::find(subtree.begin(), subtree.end(), owned.get()) == subtree.end())
                continue;
            owned->AttachToScene(&target);
            target.added.push_back(std::move(owned));
        }
        std::erase_if(*list, [](const std::unique_ptr<GameObject>& p) { return !p; });
    }
    // Wake the moved objects in their new home if they were still asleep.
    target.MergeAdded();
    root->RefreshActiveInHierarchy();
}

void Scene::Activate() {
    activated = true;
    MergeAdded();
    // Waking may move objects to another scene (DontDestroyOnLoad): walk a snapshot.
    std::vector<GameObject*> roots;
    for (const auto& go : objects)
        if (!go->transform().parent()) roots.push_back(go.get());
    for (GameObject* go : roots)
        if (go->scene() == this) go->RefreshActiveInHierarchy();
    MergeAdded();
}

void Scene::Unload() {
    if (!loaded) return;
    MergeAdded();
    for (auto& go : objects) go->MarkDestroyQueued();
    for (auto& go : objects) go->RunDestroyCallbacks();
    loaded = false;
    // Objects can be created from OnDestroy; they go with the scene too.
    objects.clear();
    added.clear();
    pendingStart.clear();
    destroyQueue.clear();
    componentDestroyQueue.clear();
}

GameObject* Scene::Find(std::string_view n) const {
    for (const auto* list : {&objects, &added})
        for (const auto& go : *list)
            if (go->activeInHierarchy() && !go->DestroyQueued() && go->name() == n) return go.get();
    return nullptr;
}

void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    for (const auto* list : {&objects, &added})
        for (const auto& go : *list)
            if (!go->transform().parent() && !go->DestroyQueued()) out.push_back(go.get());
}

void Scene::QueueStart(Component* c) {
    if (c->startQueued) return;
    c->startQueued = true;
    pendingStart.push_back(Ref<Component>(c));
}

void Scene::RunStarts() {
    // Components woken by a Start run their own Start in this same pass.
    while (!pendingStart.empty()) {
        startBatch.swap(pendingStart);
        for (Ref<Component>& ref : startBatch) {
            Component* c = ref.Get();
            if (!c) continue;
            c->startQueued = false;
            if (c->started || c->destroyQueued) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again when it is enabled
            c->started = true;
            c->Start();
        }
        startBatch.clear();
    }
    MergeAdded();
}

void Scene::MergeAdded() {
    if (added.empty()) return;
    for (auto& go : added) objects.push_back(std::move(go));
    added.clear();
}

void Scene::QueueDestroy(GameObject* go) {
    if (go->DestroyQueued()) return;
    destroyQueue.push_back(Ref<GameObject>(go));
}

void Scene::QueueDestroy(Component* c) {
    if (c->destroyQueued) return;
    componentDestroyQueue.push_back(Ref<Component>(c));
}

void Scene::ApplyDestroys() {
    MergeAdded();
    if (!componentDestroyQueue.empty()) {
        for (Ref<Component>& ref : componentDestroyQueue)
            if (Component* c = ref.Get()) c->destroyQueued = true;
        for (Ref<Component>& ref : componentDestroyQueue)
            if (Component* c = ref.Get()) c->gameObject().RemoveQueuedComponents();
        componentDestroyQueue.clear();
    }
    if (destroyQueue.empty()) return;
    // Callbacks may queue further destroys; take them in the same pass.
    bool any = false;
    while (!destroyQueue.empty()) {
        std::vector<Ref<GameObject>> batch;
        batch.swap(destroyQueue);
        for (Ref<GameObject>& ref : batch) {
            GameObject* go = ref.Get();
            if (!go) continue;
            // Moved to another scene since (kept across loads): that scene destroys it.
            if (go->scene() != this) {
                if (go->scene()) go->scene()->QueueDestroy(go);
                continue;
            }
            DestroyNow(go);
            any = true;
        }
    }
    if (!any) return;
    MergeAdded();
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& g) { return g->DestroyQueued(); });
}

void Scene::DestroyNow(GameObject* root) {
    if (root->DestroyQueued()) return;
    std::vector<GameObject*> subtree{root};
    for (size_t i = 0; i < subtree.size(); ++i) {
        Transform& t = subtree[i]->transform();
        for (int c = 0; c < t.childCount(); ++c) subtree.push_back(&t.GetChild(c)->gameObject());
    }
    for (GameObject* go : subtree) go->RunDestroyCallbacks();
    for (GameObject* go : subtree) go->MarkDestroyQueued();
}

}  // namespace parapet
