/*
 * Places objects in a tree: each transform stores position, angles and scale relative to its
 * parent, and world values are worked out by walking up the parents on every call. Setters end in
 * Touch, which takes a new number from a growing counter, so others can tell by comparing stamps
 * whether a placement has changed. Changes to the tree itself are stamped on its root instead.
 * World angles and scale are combined axis by axis, apart from the matrices used for points.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <bit>
#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"

namespace parapet {

namespace {

using Matrix = Transform::Matrix;

// The fourth column is the translation and stays zero; the bottom row 0 0 0 1 is implied and not
// stored.
Matrix Identity() {
    Matrix r{};
    r.m[0][0] = r.m[1][1] = r.m[2][2] = 1.0f;
    return r;
}

// Rotation applied z first, then x, then y: R = Ry * Rx * Rz.
void Rotation(Vector3 euler, float out[3][3]) {
    // Most parts turn about z alone or not at all. The products below then come to the z turn
    // itself, each entry with a zero added (so a negative zero comes out positive): written
    // straight, with no sines for an unturned part.
    if (euler.x == 0.0f && euler.y == 0.0f && std::isfinite(euler.z)) {
        float cz = 1.0f, sz = 0.0f;
        if (euler.z != 0.0f) {
            cz = std::cos(euler.z * Mathf::Deg2Rad), sz = std::sin(euler.z * Mathf::Deg2Rad);
            // In float, cos(90 degrees) comes out as a tiny non-zero number. Snapped, a quarter
            // turn holds exactly 0, -1, 1, 0.
            if (std::fabs(cz) < 1e-6f) cz = 0.0f;
            if (std::fabs(sz) < 1e-6f) sz = 0.0f;
        }
        out[0][0] = 0.0f + cz, out[0][1] = 0.0f + -sz, out[0][2] = 0.0f;
        out[1][0] = 0.0f + sz, out[1][1] = 0.0f + cz, out[1][2] = 0.0f;
        out[2][0] = 0.0f, out[2][1] = 0.0f, out[2][2] = 1.0f;
        return;
    }
    // A z that is NaN or infinite also takes this path, where the products spread it into entries
    // the short form sets to constant zeros.
    float cx = std::cos(euler.x * Mathf::Deg2Rad), sx = std::sin(euler.x * Mathf::Deg2Rad);
    float cy = std::cos(euler.y * Mathf::Deg2Rad), sy = std::sin(euler.y * Mathf::Deg2Rad);
    float cz = std::cos(euler.z * Mathf::Deg2Rad), sz = std::sin(euler.z * Mathf::Deg2Rad);
    // Exact zeros for the common 180-degree flips keep mirrored positions clean.
    auto snap = [](float& v) {
        if (std::fabs(v) < 1e-6f) v = 0.0f;
    };
    snap(cx), snap(sx), snap(cy), snap(sy), snap(cz), snap(sz);
    const float rx[3][3] = {{1, 0, 0}, {0, cx, -sx}, {0, sx, cx}};
    const float ry[3][3] = {{cy, 0, sy}, {0, 1, 0}, {-sy, 0, cy}};
    const float rz[3][3] = {{cz, -sz, 0}, {sz, cz, 0}, {0, 0, 1}};
    float yx[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            yx[i][j] = 0;
            for (int k = 0; k < 3; ++k) yx[i][j] += ry[i][k] * rx[k][j];
        }
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            out[i][j] = 0;
            for (int k = 0; k < 3; ++k) out[i][j] += yx[i][k] * rz[k][j];
        }
}

}  // namespace

Vector3 Matrix::Apply(Vector3 p) const {
    return {m[0][0] * p.x + m[0][1] * p.y + m[0][2] * p.z + m[0][3],
            m[1][0] * p.x + m[1][1] * p.y + m[1][2] * p.z + m[1][3],
            m[2][0] * p.x + m[2][1] * p.y + m[2][2] * p.z + m[2][3]};
}

// Leaves the translation out but keeps the scale, so the result can differ in length from d.
Vector3 Matrix::ApplyDirection(Vector3 d) const {
    return {m[0][0] * d.x + m[0][1] * d.y + m[0][2] * d.z,
            m[1][0] * d.x + m[1][1] * d.y + m[1][2] * d.z,
            m[2][0] * d.x + m[2][1] * d.y + m[2][2] * d.z};
}

// The result applies o first, then this matrix.
Matrix Matrix::operator*(const Matrix& o) const {
    Matrix r{};
    for (int i = 0; i < 3; ++i) {
        for (int j = 0; j < 4; ++j) {
            // The implied 1 in o's bottom row brings in this matrix's own translation: unrotated,
            // moves of 5 and 2 along x give 5 + 1 * 2 = 7.
            float v = j == 3 ? m[i][3] : 0.0f;
            for (int k = 0; k < 3; ++k) v += m[i][k] * o.m[k][j];
            r.m[i][j] = v;
        }
    }
    return r;
}

Matrix Matrix::Inverse() const {
    const float a = m[0][0], b = m[0][1], c = m[0][2];
    const float d = m[1][0], e = m[1][1], f = m[1][2];
    const float g = m[2][0], h = m[2][1], i = m[2][2];
    const float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
    // A scale of zero on one axis cannot be undone. The identity is returned instead, so callers
    // get their point back unchanged rather than infinities.
    if (std::fabs(det) < 1e-12f) return Identity();
    const float s = 1.0f / det;
    Matrix r{};
    r.m[0][0] = (e * i - f * h) * s;
    r.m[0][1] = (c * h - b * i) * s;
    r.m[0][2] = (b * f - c * e) * s;
    r.m[1][0] = (f * g - d * i) * s;
    r.m[1][1] = (a * i - c * g) * s;
    r.m[1][2] = (c * d - a * f) * s;
    r.m[2][0] = (d * h - e * g) * s;
    r.m[2][1] = (b * g - a * h) * s;
    r.m[2][2] = (a * e - b * d) * s;
    // The inverse must also undo the translation, after the turn and scale: it is the old one sent
    // through the new 3x3 part and negated, so that part has to be filled first.
    for (int row = 0; row < 3; ++row)
        r.m[row][3] = -(r.m[row][0] * m[0][3] + r.m[row][1] * m[1][3] + r.m[row][2] * m[2][3]);
    return r;
}

Transform::Transform() = default;

// Copies the local placement only. Copied links would name a parent that does not list the copy,
// and children that point elsewhere.
Transform::Transform(const Transform& other)
    : Component(other),
      localPos(other.localPos),
      localEuler(other.localEuler),
      localScl(other.localScl) {}

Transform::~Transform() {
    ++structureCount;
    // The root has to be found while the parent link is still intact.
    root()->treeStructure = structureCount;
    if (parentTransform) {
        auto& siblings = parentTransform->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    // Children are not owned here: they become roots and keep their local values.
    for (Transform* child : children) child->parentTransform = nullptr;
}

void Transform::SetLocalPosition(Vector3 p) {
    localPos = p;
    Touch();
}
void Transform::SetLocalEulerAngles(Vector3 e) {
    localEuler = e;
    Touch();
}
void Transform::SetLocalScale(Vector3 s) {
    localScl = s;
    Touch();
}

Matrix Transform::LocalMatrix() const {
    float r[3][3];
    Rotation(localEuler, r);
    Matrix out{};
    const float s[3] = {localScl.x, localScl.y, localScl.z};
    // Scaling the columns makes scale act before rotation. With scale 2, a 90 degree z turn and
    // position (3,0,0), the point (1,0,0) goes to (2,0,0), then (0,2,0), then (3,2,0).
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) out.m[i][j] = r[i][j] * s[j];
    out.m[0][3] = localPos.x;
    out.m[1][3] = localPos.y;
    out.m[2][3] = localPos.z;
    return out;
}

Matrix Transform::LocalToWorld() const {
    Matrix m = LocalMatrix();
    // Each parent is multiplied on the left, since it acts after everything below it.
    for (const Transform* p = parentTransform; p; p = p->parentTransform) m = p->LocalMatrix() * m;
    return m;
}

Vector3 Transform::position() const {
    if (!parentTransform) return localPos;
    // The local position is already in the parent's space, so this transform's own turn and scale
    // play no part.
    return parentTransform->LocalToWorld().Apply(localPos);
}

void Transform::SetPosition(Vector3 p) {
    if (!parentTransform) return SetLocalPosition(p);
    SetLocalPosition(parentTransform->LocalToWorld().Inverse().Apply(p));
}

// Adds the angles axis by axis, without wrapping: 350 under 20 reads 370. This matches the
// matrices when the whole chain turns about one axis. SetEulerAngles subtracts the same sum, so
// the two agree.
Vector3 Transform::eulerAngles() const {
    Vector3 e = localEuler;
    for (const Transform* p = parentTransform; p; p = p->parentTransform) e += p->localEuler;
    return e;
}

void Transform::SetEulerAngles(Vector3 e) {
    Vector3 parentEuler = parentTransform ? parentTransform->eulerAngles() : Vector3{};
    SetLocalEulerAngles(e - parentEuler);
}

Vector3 Transform::lossyScale() const {
    Vector3 s = localScl;
    for (const Transform* p = parentTransform; p; p = p->parentTransform)
        s = Vector3::Scale(s, p->localScl);
    return s;
}

Vector3 Transform::TransformPoint(Vector3 local) const {
    return LocalToWorld().Apply(local);
}

Vector3 Transform::InverseTransformPoint(Vector3 world) const {
    return LocalToWorld().Inverse().Apply(world);
}

// Uses the rotations alone, from this transform up to the root, so scale does not alter the
// length.
Vector3 Transform::TransformDirection(Vector3 local) const {
    float r[3][3];
    Vector3 d = local;
    for (const Transform* t = this; t; t = t->parentTransform) {
        Rotation(t->localEuler, r);
        d = {r[0][0] * d.x + r[0][1] * d.y + r[0][2] * d.z,
             r[1][0] * d.x + r[1][1] * d.y + r[1][2] * d.z,
             r[2][0] * d.x + r[2][1] * d.y + r[2][2] * d.z};
    }
    return d;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    if (newParent == parentTransform || newParent == this) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // World values are read before relinking, as they depend on the old parents.
    Vector3 worldPos = position();
    Vector3 worldEuler = eulerAngles();
    Vector3 worldScale = lossyScale();
    if (parentTransform) {
        auto& siblings = parentTransform->children;
        siblings.erase(std::remove(siblings.begin(), siblings.end(), this), siblings.end());
    }
    ++structureCount;
    root()->treeStructure = structureCount;  // the tree it leaves
    parentTransform = newParent;
    root()->treeStructure = structureCount;  // the tree it joins
    if (newParent) {
        // Room for four times the children at each growth: things that come and go under a
        // parent (arrows stuck in the ground) reach a new high without allocating in a frame.
        std::vector<Transform*>& siblings = newParent->children;
        // A full list of 16 grows to room for 80; an empty one starts at 16.
        if (siblings.size() == siblings.capacity()) siblings.reserve(4 * siblings.size() + 16);
        siblings.push_back(this);
        // The new ancestors take over the watched layers of this subtree, because moving them now
        // moves it too.
        newParent->AddWatches(watchedLayers);
    }
    // Without this the local values stay as they are and the object jumps in the world.
    if (worldPositionStays) {
        SetPosition(worldPos);
        SetEulerAngles(worldEuler);
        Vector3 ps = newParent ? newParent->lossyScale() : Vector3{1, 1, 1};
        // World scale 6 under a parent of 3 gives local 2. A parent scale of 0 keeps the world
        // value instead of dividing by zero.
        auto safeDiv = [](float a, float b) { return b != 0.0f ? a / b : a; };
        SetLocalScale({safeDiv(worldScale.x, ps.x), safeDiv(worldScale.y, ps.y),
                       safeDiv(worldScale.z, ps.z)});
    }
    Touch();
    if (gameObjectPtr()) gameObject().RefreshActiveInHierarchy();
}

// Matches one path segment per level. With several children of the same name, one that lacks the
// rest of the path is passed over and the next is tried.
Transform* Transform::Find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (Transform* child : children) {
        if (child->gameObject().name() != head) continue;
        if (slash == std::string_view::npos) return child;
        if (Transform* found = child->Find(path.substr(slash + 1))) return found;
    }
    return nullptr;
}

Transform* Transform::root() {
    Transform* t = this;
    while (t->parentTransform) t = t->parentTransform;
    return t;
}

int Transform::GetSiblingIndex() const {
    if (!parentTransform) return 0;
    const auto& s = parentTransform->children;
    return static_cast<int>(std::find(s.begin(), s.end(), this) - s.begin());
}

// A transform counts as a child of itself.
bool Transform::IsChildOf(const Transform* other) const {
    for (const Transform* t = this; t; t = t->parentTransform)
        if (t == other) return true;
    return false;
}

// Marks only this transform, not its children; they notice through HierarchyStamp. The loop clears
// the lowest set bit each round, so bits 0110 stamp layers 1 and 2.
void Transform::Touch() {
    stamp = ++changeCount;
    for (uint32_t bits = watchedLayers; bits; bits &= bits - 1)
        layerStamps[std::countr_zero(bits)] = stamp;
}

// The newest stamp on the way to the root: own 7 under a parent at 12 gives 12. A caller that kept
// the last value knows the world placement is unchanged while it stays equal.
unsigned long long Transform::HierarchyStamp() const {
    unsigned long long s = stamp;
    for (const Transform* t = parentTransform; t; t = t->parentTransform) s = std::max(s, t->stamp);
    return s;
}

unsigned long long Transform::LayerStamp(int layer) {
    return layer >= 0 && layer < 32 ? layerStamps[layer] : 0;
}

void Transform::WatchLayer(int layer) {
    // Shifting a 32-bit value by 32 or more is undefined, so the range is checked first.
    if (layer < 0 || layer >= 32) return;
    AddWatches(1u << layer);
    layerStamps[layer] = ++changeCount;  // a new watch is a change of its layer
}

void Transform::AddWatches(uint32_t layers) {
    // The climb can stop at the first transform that has all the bits, because its ancestors were
    // given them too. SetParent keeps that true for a subtree that joins.
    for (Transform* t = this; t && (t->watchedLayers & layers) != layers; t = t->parentTransform)
        t->watchedLayers |= layers;
}

}  // namespace parapet
