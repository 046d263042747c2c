/*
 * Owns a scene's game objects and carries them through waking, Start, per-frame calls and
 * teardown. New objects wait in `added` until MergeAdded moves them to `objects`, while their
 * components go straight into one list per frame phase. A parallel array holds the run flags, and
 * each component stores its index in the list, so all three must change together. During a walk,
 * entries that leave become empty slots, and Compact closes them once `walkDepth` is back to zero.
 * Destroy requests are queued, and ApplyDestroys carries them out between walks.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/Log.h"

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
    Enlist(*raw);
    added.push_back(std::move(object));
    // Refreshed last, so code run by the wake already finds the object owned by the scene and its
    // components enlisted.
    raw->RefreshActiveInHierarchy();
    return raw;
}

GameObject* Scene::AdoptTree(std::vector<std::unique_ptr<GameObject>>& tree) {
    if (tree.empty()) return nullptr;
    GameObject* root = tree.front().get();
    // The whole tree is attached before the root is refreshed, so no child is woken while it still
    // lies outside the scene. Entries must not be null.
    for (auto& go : tree) {
        go->AttachToScene(this);
        Enlist(*go);
        added.push_back(std::move(go));
    }
    tree.clear();
    root->RefreshActiveInHierarchy();
    return root;
}

void Scene::MoveTo(GameObject* root, Scene& target) {
    if (root->scene() != this || &target == this || root->DestroyQueued()) return;
    std::vector<GameObject*> subtree{root};
    // The list grows while it is read, parents before children, so this needs an index: push_back
    // may invalidate iterators.
    for (size_t i = 0; i < subtree.size(); ++i) {
        Transform& t = subtree[i]->transform();
        for (int c = 0; c < t.childCount(); ++c) subtree.push_back(&t.GetChild(c)->gameObject());
    }
    // The moved objects leave empty slots here: a walk of this scene may be running.
    for (auto* list : {&objects, &added}) {
        for (auto& owned : *list) {
            if (!owned || std::find(subtree.begin(), subtree.end(), owned.get()) == subtree.end())
                continue;
            // Must come before the target's Enlist, which skips any component that still has a
            // slot number and would leave it out of the new scene's phase lists.
            Forget(*owned);
            owned->AttachToScene(&target);
            target.Enlist(*owned);
            target.added.push_back(std::move(owned));
            holes = true;
        }
    }
    if (walkDepth == 0) Compact();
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
        if (go && !go->transform().parent()) roots.push_back(go.get());
    // An earlier root's wake may have moved this one away, and then it is no longer this scene's
    // to wake.
    for (GameObject* go : roots)
        if (go->scene() == this) go->RefreshActiveInHierarchy();
    MergeAdded();
}

void Scene::Unload() {
    if (!loaded) return;
    if (walkDepth > 0) Log::Error("Scene '", sceneName, "' unloaded while the engine walks it");
    MergeAdded();
    BeginWalk();  // teardown callbacks may move objects out: keep the list still
    for (auto& go : objects)
        if (go) go->MarkDestroyQueued();
    // An index and a fresh size check each round, because a callback can move objects into this
    // scene and grow the list.
    for (size_t i = 0; i < objects.size(); ++i)
        if (objects[i]) objects[i]->RunDestroyCallbacks();
    // Makes a second call return at once, such as the destructor's after an explicit Unload.
    loaded = false;
    // Objects can be created from OnDestroy; they go with the scene too.
    for (auto& list : phaseLists) list.clear();
    for (auto& runs : phaseRuns) runs.clear();
    // Lowered by hand instead of through EndWalk: everything is cleared next, so there is nothing
    // to compact.
    --walkDepth;
    holes = false;
    objects.clear();
    added.clear();
    pendingStart.clear();
    destroyQueue.clear();
    componentDestroyQueue.clear();
}

GameObject* Scene::Find(std::string_view n) const {
    for (const auto* list : {&objects, &added})
        for (const auto& go : *list)
            if (go && go->activeInHierarchy() && !go->DestroyQueued() && go->name() == n)
                return go.get();
    return nullptr;
}

// Appends to `out` without clearing it, and includes inactive roots, unlike Find.
void Scene::GetRootGameObjects(std::vector<GameObject*>& out) const {
    for (const auto* list : {&objects, &added})
        for (const auto& go : *list)
            if (go && !go->transform().parent() && !go->DestroyQueued()) out.push_back(go.get());
}

// The flag keeps a component from being queued twice, and the handle lets RunStarts skip one that
// was freed while waiting.
void Scene::QueueStart(Component* c) {
    if (c->startQueued) return;
    c->startQueued = true;
    pendingStart.push_back(Ref<Component>(c));
}

void Scene::RunStarts() {
    // Components woken by a Start run their own Start in this same pass.
    while (!pendingStart.empty()) {
        // The batch is empty here, so the swap leaves an empty queue for components that wake
        // during this pass; the outer loop picks them up.
        startBatch.swap(pendingStart);
        for (Ref<Component>& ref : startBatch) {
            Component* c = ref.Get();
            if (!c) continue;
            // Cleared before the checks below, so a component skipped as inactive can be queued
            // again later.
            c->startQueued = false;
            if (c->started || c->destroyQueued) continue;
            if (!c->isActiveAndEnabled()) continue;  // queued again when it is enabled
            // Set before Start runs: if Start gets the component queued again, the check above
            // drops that entry instead of starting it twice.
            c->started = true;
            c->RunsInFrameChanged();
            c->Start();
        }
        startBatch.clear();
    }
    MergeAdded();
}

void Scene::RunPhase(FramePhase phase) {
    // Slots can also be emptied outside a walk, since Forget only marks the holes, so they are
    // closed before this one begins.
    if (holes && walkDepth == 0) Compact();
    const size_t p = static_cast<size_t>(phase);
    const uint8_t bit = static_cast<uint8_t>(1u << p);
    std::vector<Component*>& list = phaseLists[p];
    const std::vector<uint8_t>& runs = phaseRuns[p];
    BeginWalk();
    // Components enlisted during the walk have not started yet: the length taken here is enough.
    const size_t count = list.size();
    for (size_t i = 0; i < count; ++i) {
        // Read at each step rather than once, so a component disabled by an earlier one in this
        // walk is already skipped.
        if (!runs[i]) continue;
        Component* c = list[i];
        switch (phase) {
            case FramePhase::FixedUpdate:
                c->FixedUpdate();
                break;
            case FramePhase::Update:
                c->Update();
                break;
            case FramePhase::LateUpdate:
                c->LateUpdate();
                break;
        }
        // The slot is empty if c left the scene during its call; otherwise c is still alive.
        if (list[i] == c && !(c->phaseOverrides & bit)) {
            // Its override bit is clear after the call, so it gives up its place and later frames
            // do not visit it. The slot is emptied, not erased, to keep the indexes of this walk
            // valid.
            list[i] = nullptr;
            phaseRuns[p][i] = 0;
            c->phaseSlot[p] = -1;
            holes = true;
        }
    }
    EndWalk();
    MergeAdded();
}

void Scene::EndWalk() {
    if (--walkDepth == 0 && holes) Compact();
}

// Closes the gaps in place and keeps the order. A list of A, empty, C becomes A, C: C moves from
// slot 2 to slot 1, its run flag moves along and its phaseSlot is rewritten. Call it only with no
// walk running, since it shifts the indexes a walk relies on.
void Scene::Compact() {
    holes = false;
    std::erase_if(objects, [](const std::unique_ptr<GameObject>& g) { return !g; });
    std::erase_if(added, [](const std::unique_ptr<GameObject>& g) { return !g; });
    for (size_t p = 0; p < 3; ++p) {
        std::vector<Component*>& list = phaseLists[p];
        std::vector<uint8_t>& runs = phaseRuns[p];
        size_t kept = 0;
        for (size_t i = 0; i < list.size(); ++i) {
            Component* c = list[i];
            if (!c) continue;
            c->phaseSlot[p] = static_cast<int32_t>(kept);
            runs[kept] = runs[i];
            list[kept++] = c;
        }
        list.resize(kept);
        runs.resize(kept);
    }
}

void Scene::Enlist(GameObject& go) {
    for (const auto& c : go.Components()) Enlist(*c);
}

void Scene::Enlist(Component& c) {
    // The transform takes no per-frame calls; an object already torn down takes none either.
    if (&c == &c.gameObject().transform() || c.gameObject().DestroyQueued()) return;
    for (size_t p = 0; p < 3; ++p) {
        // Bit p of the mask stands for list p, so p = 2 tests the value 4. A component that
        // already has a slot is skipped, which makes enlisting twice harmless.
        if (!(c.phaseOverrides & (1u << p)) || c.phaseSlot[p] >= 0) continue;
        c.phaseSlot[p] = static_cast<int32_t>(phaseLists[p].size());
        phaseLists[p].push_back(&c);
        phaseRuns[p].push_back(c.RunsInFrame());
    }
}

// The stored number counts only if the list still holds this component there. Unload clears the
// lists without resetting phaseSlot, so an old number may lie past the end or point at nothing of
// this component's.
int32_t Scene::SlotIn(const Component& c, size_t p) const {
    const int32_t slot = c.phaseSlot[p];
    if (slot < 0 || static_cast<size_t>(slot) >= phaseLists[p].size()) return -1;
    return phaseLists[p][static_cast<size_t>(slot)] == &c ? slot : -1;
}

void Scene::RunsInFrameChanged(const Component& c) {
    const uint8_t runs = c.RunsInFrame();
    for (size_t p = 0; p < 3; ++p)
        if (const int32_t slot = SlotIn(c, p); slot >= 0) phaseRuns[p][slot] = runs;
}

void Scene::Forget(GameObject& go) {
    for (const auto& c : go.Components()) Forget(*c);
}

void Scene::Forget(Component& c) {
    for (size_t p = 0; p < 3; ++p) {
        if (c.phaseSlot[p] < 0) continue;
        if (const int32_t slot = SlotIn(c, p); slot >= 0) {
            // Emptied rather than erased, so the other components keep their slot numbers and a
            // running walk does not skip one.
            phaseLists[p][slot] = nullptr;
            phaseRuns[p][slot] = 0;
        }
        c.phaseSlot[p] = -1;
        holes = true;
    }
}

void Scene::MergeAdded() {
    if (added.empty()) return;
    // Appending keeps creation order. It may reallocate `objects`, so loops that can reach this by
    // way of callbacks must use indexes.
    for (auto& go : added)
        if (go) objects.push_back(std::move(go));
    added.clear();
}

void Scene::QueueDestroy(GameObject* go) {
    if (go->DestroyQueued()) return;
    // The object is not marked yet, so it can be queued more than once; DestroyNow ignores the
    // repeats.
    destroyQueue.push_back(Ref<GameObject>(go));
}

void Scene::QueueDestroy(Component* c) {
    if (c->destroyQueued) return;
    componentDestroyQueue.push_back(Ref<Component>(c));
}

void Scene::ApplyDestroys() {
    if (walkDepth > 0) {
        Log::Error("Scene '", sceneName, "': destroys applied while the engine walks it; deferred");
        return;
    }
    MergeAdded();
    // Teardown callbacks may ask for more destroys: take them batch by batch until none are left.
    bool any = false;
    while (!componentDestroyQueue.empty() || !destroyQueue.empty()) {
        if (!componentDestroyQueue.empty()) {
            // Swapped out first, so requests made during the removals land in the queue and not in
            // the batch being read.
            componentDestroyBatch.swap(componentDestroyQueue);
            for (Ref<Component>& ref : componentDestroyBatch)
                if (Component* c = ref.Get()) {
                    c->destroyQueued = true;
                    c->RunsInFrameChanged();
                }
            // Handles are resolved again here, because removing one entry's components may already
            // have freed a later entry.
            for (Ref<Component>& ref : componentDestroyBatch)
                if (Component* c = ref.Get()) c->gameObject().RemoveQueuedComponents();
            componentDestroyBatch.clear();
            continue;
        }
        destroyBatch.swap(destroyQueue);
        for (Ref<GameObject>& ref : destroyBatch) {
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
        destroyBatch.clear();
    }
    // With only components destroyed, no object slot needs freeing.
    if (!any) return;
    MergeAdded();
    for (auto& go : objects)
        if (go && go->DestroyQueued()) {
            // Memory is released only after the last batch, so teardown callbacks can still reach
            // objects destroyed earlier in this call.
            go.reset();
            holes = true;
        }
    Compact();
}

// Tears down the root and its descendants but frees nothing; ApplyDestroys does that afterwards by
// looking for the mark set here.
void Scene::DestroyNow(GameObject* root) {
    if (root->DestroyQueued()) return;
    // A kept buffer: destroying allocates nothing once the battle has warmed up.
    std::vector<GameObject*>& subtree = doomed;
    subtree.assign(1, root);
    for (size_t i = 0; i < subtree.size(); ++i) {
        Transform& t = subtree[i]->transform();
        for (int c = 0; c < t.childCount(); ++c) subtree.push_back(&t.GetChild(c)->gameObject());
    }
    // Marked first: nothing can wake, enlist or move an object during its own teardown.
    for (GameObject* go : subtree) go->MarkDestroyQueued();
    for (GameObject* go : subtree) go->RunDestroyCallbacks();
    for (GameObject* go : subtree) Forget(*go);
}

}  // namespace parapet
