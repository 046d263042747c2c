#pragma once

#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace parapet {

// Position, rotation (Euler degrees, applied z, then x, then y) and scale, relative to a parent.
// A body turned 180 degrees about y faces the other way: its local x axis is mirrored.
class Transform final : public Component {
public:
    Transform() = default;
    Transform(const Transform& other);
    ~Transform() override;

    Vector3 localPosition() const { return localPos; }
    Vector3 localEulerAngles() const { return localEuler; }
    Vector3 localScale() const { return localScl; }
    void SetLocalPosition(Vector3 p);
    void SetLocalEulerAngles(Vector3 e);
    void SetLocalScale(Vector3 s);

    Vector3 position() const;
    void SetPosition(Vector3 p);
    Vector3 eulerAngles() const;  // sum of the chain's angles, enough for 2D hierarchies
    void SetEulerAngles(Vector3 e);
    Vector3 lossyScale() const;

    Vector3 right() const { return TransformDirection({1, 0, 0}); }
    Vector3 up() const { return TransformDirection({0, 1, 0}); }

    void Translate(Vector3 delta) { SetPosition(position() + delta); }
    void Rotate(Vector3 eulerDelta) { SetLocalEulerAngles(localEuler + eulerDelta); }

    Vector3 TransformPoint(Vector3 local) const;
    Vector3 InverseTransformPoint(Vector3 world) const;
    Vector3 TransformDirection(Vector3 local) const;  // rotation only, normalized

    Transform* parent() const { return parentTransform; }
    void SetParent(Transform* newParent, bool worldPositionStays = true);
    int childCount() const { return static_cast<int>(children.size()); }
    Transform* GetChild(int index) const { return children[static_cast<size_t>(index)]; }
    Transform* Find(std::string_view path) const;  // "Child/Grandchild"
    Transform* root();
    int GetSiblingIndex() const;
    bool IsChildOf(const Transform* other) const;

    // Bumped on every change to this transform; a parent's change shows in its children's
    // HierarchyVersion. Physics uses it to keep bodies in step.
    unsigned long long HierarchyVersion() const;
    // Counts changes to every transform in the run: physics skips its sync while nothing moved.
    static unsigned long long ChangeCount() { return changeCount; }

    // An affine 3x4 matrix (rows), world from local.
    struct Matrix {
        float m[3][4];
        Vector3 Apply(Vector3 p) const;
        Vector3 ApplyDirection(Vector3 d) const;
        Matrix operator*(const Matrix& o) const;
        Matrix Inverse() const;
    };
    Matrix LocalToWorld() const;
    Matrix LocalMatrix() const;

private:
    void Touch() {
        ++version;
        ++changeCount;
    }
    static inline unsigned long long changeCount = 0;

    Vector3 localPos;
    Vector3 localEuler;
    Vector3 localScl{1, 1, 1};
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    unsigned long long version = 1;
};

}  // namespace parapet

// The object's searches through its children, which need the complete transform.
#include "engine/core/GameObject.h"

namespace parapet {

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (includeInactive || isActiveInHierarchy)
        if (T* t = GetComponent<T>()) return t;
    for (int i = 0; i < transform().childCount(); ++i)
        if (T* t = transform().GetChild(i)->gameObject().GetComponentInChildren<T>(includeInactive))
            return t;
    return nullptr;
}

template <class T>
void GameObject::GetComponentsInChildren(std::vector<T*>& out, bool includeInactive) const {
    if (includeInactive || isActiveInHierarchy) GetComponents<T>(out);
    for (int i = 0; i < transform().childCount(); ++i)
        transform().GetChild(i)->gameObject().GetComponentsInChildren<T>(out, includeInactive);
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = &transform(); t; t = t->parent())
        if (T* c = t->gameObject().GetComponent<T>()) return c;
    return nullptr;
}

}  // namespace parapet
