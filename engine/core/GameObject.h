#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace parapet {

class Scene;
class Transform;

// A scene object: a transform and a list of components. Objects in a scene are owned by it;
// templates (prefabs) live outside any scene and are never active in the hierarchy.
class GameObject final : public Object {
public:
    explicit GameObject(std::string_view name = "GameObject");
    ~GameObject() override;
    GameObject(const GameObject&) = delete;

    Transform& transform() const { return *transformComponent; }
    Scene* scene() const { return owningScene; }

    bool activeSelf() const { return isActiveSelf; }
    bool activeInHierarchy() const { return isActiveInHierarchy; }
    void SetActive(bool value);

    int layer = 0;
    std::string tag = "Untagged";
    bool CompareTag(std::string_view t) const { return tag == t; }

    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    Component* AddComponent(std::unique_ptr<Component> component);

    // Components, interfaces included (GetComponent<ICanTakeDamage>()).
    template <class T>
    T* GetComponent() const {
        for (const auto& c : components)
            if (!c->destroyQueued)
                if (T* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    void GetComponents(std::vector<T*>& out) const {
        for (const auto& c : components)
            if (!c->destroyQueued)
                if (T* t = dynamic_cast<T*>(c.get())) out.push_back(t);
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    void GetComponentsInChildren(std::vector<T*>& out, bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return components; }

    // The first object in the loaded scenes with this name (active ones only, like a player sees).
    static GameObject* Find(std::string_view name);

    // Internal lifecycle, driven by Scene and Engine.
    void AttachToScene(Scene* s) { owningScene = s; }
    void RefreshActiveInHierarchy();
    bool DestroyQueued() const { return destroyQueued; }
    void MarkDestroyQueued() { destroyQueued = true; }
    void RemoveQueuedComponents();
    void RunDestroyCallbacks();

protected:
    void RequestDestroy(float delaySeconds) override;

private:
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);

    std::vector<std::unique_ptr<Component>> components;  // [0] is the transform
    Transform* transformComponent = nullptr;
    Scene* owningScene = nullptr;
    bool isActiveSelf = true;
    bool isActiveInHierarchy = false;
    bool destroyQueued = false;
};

template <class T>
T* Component::GetComponent() const {
    return owner->GetComponent<T>();
}

inline bool Component::isActiveAndEnabled() const {
    return isEnabled && owner && owner->activeInHierarchy();
}

}  // namespace parapet

// Transform completes the object's child searches.
#include "engine/core/Transform.h"
