/*
 * Owns an object's components and turns changes of its active state into their callbacks. An
 * object is active in the hierarchy only if its scene is loaded and activated, it is itself active
 * and not queued for destruction, and its parent is active too. RefreshActiveInHierarchy works
 * this out again, wakes or retires the components, then goes down to the children. Destroying is
 * queued with the scene, and the teardown methods here do the work later.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/CoreServices.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"

namespace parapet {

GameObject::GameObject(std::string_view n) {
    SetName(n);
    auto t = std::make_unique<Transform>();
    t->owner = this;
    t->ownerTransform = t.get();
    transformComponent = t.get();
    components.push_back(std::move(t));
}

GameObject::~GameObject() {
    // Components go before the transform, which goes last.
    while (components.size() > 1) components.pop_back();
    components.clear();
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
    if (!component) return nullptr;
    if (dynamic_cast<Transform*>(component.get())) {
        Log::Error("AddComponent: '", name(), "' already has a Transform");
        return nullptr;
    }
    component->owner = this;
    component->ownerTransform = transformComponent;
    Component* raw = component.get();
    components.push_back(std::move(component));
    // Enlisted before activation, since enabling reports to the scene through RunsInFrameChanged.
    if (owningScene) owningScene->Enlist(*raw);
    if (isActiveInHierarchy) ActivateComponent(*raw);
    return raw;
}

void GameObject::SetActive(bool value) {
    if (isActiveSelf == value) return;
    isActiveSelf = value;
    Transform::AppearanceChanged(transform());
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy() {
    const Transform* parent = transformComponent->parent();
    const bool should = owningScene && owningScene->isLoaded() && owningScene->IsActivated() &&
                        isActiveSelf && !destroyQueued &&
                        (!parent || parent->gameObject().activeInHierarchy());
    if (should != isActiveInHierarchy) {
        // Stored before the callbacks, so a nested refresh sees the new state. If a callback flips
        // it back, the nested call has already handled the components and this loop stops.
        isActiveInHierarchy = should;
        // Index loops: a callback may add components.
        for (size_t i = 0; i < components.size() && isActiveInHierarchy == should; ++i) {
            if (should)
                ActivateComponent(*components[i]);
            else
                DeactivateComponent(*components[i]);
        }
    }
    // A child's callbacks may reparent it or a sibling: when the child at i changed, look at i
    // again, so no child is passed over (a second look at one changes nothing).
    Transform& t = *transformComponent;
    for (int i = 0; i < t.childCount(); ++i) {
        Transform* child = t.GetChild(i);
        child->gameObject().RefreshActiveInHierarchy();
        // If the child at 1 moves away, the next one slides into its place; stepping back lets ++i
        // land on 1 again instead of 2.
        if (i >= t.childCount() || t.GetChild(i) != child) --i;
    }
}

void GameObject::ActivateComponent(Component& c) {
    if (c.destroyQueued) return;
    if (!c.awoken) {
        c.awoken = true;
        c.Awake();
    }
    // Checked after Awake, which may itself have deactivated the object or disabled or enabled
    // this component.
    if (isActiveInHierarchy && c.isEnabled && !c.enableCalled) {
        c.enableCalled = true;
        c.RunsInFrameChanged();
        c.OnEnable();
        if (!c.started && owningScene) owningScene->QueueStart(&c);
    }
}

void GameObject::DeactivateComponent(Component& c) {
    c.Retire(false);
}

void GameObject::RequestDestroy(float delaySeconds) {
    if (delaySeconds > 0.0f) {
        CoreServices::Current().ScheduleDestroy(this, delaySeconds);
        return;
    }
    // Templates belong to no scene, so there is no queue to take them.
    if (!owningScene) {
        Log::Warning("Destroy: '", name(), "' is a template and stays");
        return;
    }
    owningScene->QueueDestroy(this);
}

void GameObject::RemoveQueuedComponents() {
    // Index loop: a teardown may add components (they stay).
    for (size_t i = 1; i < components.size(); ++i) {
        Component& c = *components[i];
        if (!c.destroyQueued) continue;
        // Retired while still in the list and known to the scene, so its callbacks can use both;
        // the erase below frees it.
        c.Retire(true);
        if (owningScene) owningScene->Forget(c);
    }
    // [0] is the transform, which goes only with its object.
    std::erase_if(components, [this](const std::unique_ptr<Component>& c) {
        return c->destroyQueued && c.get() != transformComponent;
    });
}

void GameObject::RunDestroyCallbacks() {
    // Every component is disabled before the first OnDestroy runs.
    isActiveInHierarchy = false;
    for (size_t i = 0; i < components.size(); ++i) components[i]->Retire(false);
    // The first pass left enableCalled clear, so OnDisable does not run twice; OnDestroy goes to
    // those that had woken.
    for (size_t i = 0; i < components.size(); ++i) components[i]->Retire(true);
}

GameObject* GameObject::Find(std::string_view n) {
    // Gives null with no engine, where Current() would abort.
    if (!CoreServices::HasCurrent()) return nullptr;
    return CoreServices::Current().scenes().Find(n);
}

}  // namespace parapet
