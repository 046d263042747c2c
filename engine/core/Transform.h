#pragma once

#include <cstdint>
#include <string_view>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Vector3.h"

namespace parapet {

// Position, rotation (Euler degrees, applied z, then x, then y) and scale, relative to a parent.
// A body turned 180 degrees about y faces the other way: its local x axis is mirrored.
class Transform final : public Component {
public:
    Transform();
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

    // Change detection. Every change to a transform (position, rotation, scale, parent) takes the
    // next value of one run-wide counter that only grows, so a stamp never repeats:
    //   Stamp()           the counter value at this transform's own last change;
    //   HierarchyStamp()  the largest Stamp() along the parent chain: it grows whenever this
    //                     transform or any ancestor moved or was reparented, so "stamp > the one I
    //                     synced at" cannot miss a move (HierarchyVersion() is the same value);
    //   ChangeCount()     the counter itself: nothing moved anywhere while it is unchanged;
    //   LayerStamp(l)     the counter value at the last change of a transform that has a watch on
    //                     layer l at or below it (WatchLayer). Physics watches the layer of each
    //                     collider's transform, so a query re-syncs a layer only when its stamp is
    //                     newer than the one the layer was synced at.
    //   StructureStamp()  grows whenever any transform is reparented or destroyed: bindings made
    //                     by path through the hierarchy (animation tracks) hold while it stays.
    // Watches are cheap and never removed (a stale one costs a spare re-sync, never a miss).
    unsigned long long Stamp() const { return stamp; }
    unsigned long long HierarchyStamp() const;
    unsigned long long HierarchyVersion() const { return HierarchyStamp(); }
    static unsigned long long ChangeCount() { return changeCount; }
    static unsigned long long LayerStamp(int layer);
    static unsigned long long StructureStamp() { return structureCount; }
    //   TreeStructureStamp()  on a root: the StructureStamp() of the last reparenting into, out
    //                     of or within its tree, or destruction in it; the same test for one
    //                     hierarchy that StructureStamp() is for all.
    unsigned long long TreeStructureStamp() const { return treeStructure; }
    //   TreeAppearanceStamp()  on a root: grows whenever a picture, tint or switch of an object
    //                     in its tree changes (SpriteRenderer's setters, GameObject::SetActive), so
    //                     what an animator last wrote there still holds while it stays.
    unsigned long long TreeAppearanceStamp() const { return treeAppearance; }
    static void AppearanceChanged(Transform& t) { t.root()->treeAppearance = ++appearanceCount; }
    void WatchLayer(int layer);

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
    void Touch();
    void AddWatches(uint32_t layers);
    static inline unsigned long long changeCount = 0;
    static inline unsigned long long layerStamps[32] = {};
    static inline unsigned long long structureCount = 0;
    static inline unsigned long long appearanceCount = 0;

    Vector3 localPos;
    Vector3 localEuler;
    Vector3 localScl{1, 1, 1};
    Transform* parentTransform = nullptr;
    std::vector<Transform*> children;
    unsigned long long stamp = ++changeCount;  // a new transform counts as a change
    uint32_t watchedLayers = 0;                // layers watched by this transform or one below it
    unsigned long long treeStructure = 0;      // while a root: see TreeStructureStamp()
    unsigned long long treeAppearance = 0;     // while a root: see TreeAppearanceStamp()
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
