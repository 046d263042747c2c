#pragma once

#include <memory>
#include <vector>

#include "engine/core/Vector3.h"

namespace parapet {

class GameObject;
class Scene;
class Transform;
using ObjectTree = std::vector<std::unique_ptr<GameObject>>;

// Copies of objects and templates. References inside the copied tree point into the copy.
class ObjectCloner {
public:
    // A copy of `original` (and its children) in the active scene, at a world pose. An active
    // original gives an active copy whose components wake at once.
    static GameObject* Instantiate(const GameObject& original, Vector3 position,
                                   Vector3 eulerAngles, Transform* parent = nullptr);
    static GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr);
    // Copies an object and its children outside any scene, references remapped, root first.
    static void CloneTree(const GameObject& original, ObjectTree& out);
    // As above into a given scene.
    static GameObject* InstantiateInto(Scene& scene, const GameObject& original,
                                       const Vector3* position, const Vector3* eulerAngles,
                                       Transform* parent);
};

// Game code writes Instantiate(template, position, rotation).
inline GameObject* Instantiate(const GameObject& original, Vector3 position, Vector3 eulerAngles,
                               Transform* parent = nullptr) {
    return ObjectCloner::Instantiate(original, position, eulerAngles, parent);
}
inline GameObject* Instantiate(const GameObject& original, Transform* parent = nullptr) {
    return ObjectCloner::Instantiate(original, parent);
}

}  // namespace parapet
