#include "engine/physics/PhysicsWorld.h"

#include <box2d/b2_distance.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <variant>

#include "engine/core/GameObject.h"
#include "engine/core/Mathf.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/ColliderShapeSink.h"
#include "engine/physics/PhysicsEntry.h"
#include "engine/physics/Rigidbody2D.h"

namespace parapet {

namespace {

b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
Vector2 FromB2(b2Vec2 v) {
    return {v.x, v.y};
}
bool Finite(Vector2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

b2Transform Identity() {
    b2Transform xf;
    xf.SetIdentity();
    return xf;
}

// The hull of the four corners p[0..3] of an upright rectangle (a box not turned, perhaps
// mirrored), in the order the general hull below gives it: from the lowest of the leftmost,
// counter-clockwise, each corner the very point given. Its turns there are -+-+ times the area of
// the sides, so they come out the same whenever that product is positive. False for any other four
// points.
bool UprightRectangle(const b2Vec2* p, b2Vec2* hull) {
    float xl = p[0].x, xh = p[0].x, yl = p[0].y, yh = p[0].y;
    for (int i = 1; i < 4; ++i) {
        xl = p[i].x < xl ? p[i].x : xl;
        xh = p[i].x > xh ? p[i].x : xh;
        yl = p[i].y < yl ? p[i].y : yl;
        yh = p[i].y > yh ? p[i].y : yh;
    }
    if (!(xl < xh && yl < yh && (xh - xl) * (yh - yl) > 0.0f)) return false;
    int taken = 0;
    for (int i = 0; i < 4; ++i) {
        const bool right = p[i].x == xh, top = p[i].y == yh;
        if ((!right && p[i].x != xl) || (!top && p[i].y != yl)) return false;
        const int corner = top ? (right ? 2 : 3) : (right ? 1 : 0);
        if (taken & (1 << corner)) return false;
        taken |= 1 << corner;
        hull[corner] = p[i];
    }
    return true;
}

// A convex polygon from up to 8 points in any order: hull, weld near-duplicates, reject slivers.
// Filled by hand so that Box2D's own checks (which abort on bad input) never run.
bool MakePolygon(std::span<const Vector2> points, b2PolygonShape& out) {
    const int n = static_cast<int>(points.size());
    if (n < 3 || n > b2_maxPolygonVertices) return false;
    b2Vec2 p[b2_maxPolygonVertices];
    for (int i = 0; i < n; ++i) {
        if (!Finite(points[static_cast<size_t>(i)])) return false;
        p[i] = ToB2(points[static_cast<size_t>(i)]);
    }
    b2Vec2 hull[2 * b2_maxPolygonVertices];
    int k = 0;
    if (n == 4 && UprightRectangle(p, hull)) {
        k = 4;  // most boxes: no sorting and no turns to take
    } else {
        for (int i = 1; i < n; ++i)  // insertion sort by x, then y: at most 8 points
            for (int j = i;
                 j > 0 && (p[j].x < p[j - 1].x || (p[j].x == p[j - 1].x && p[j].y < p[j - 1].y));
                 --j)
                std::swap(p[j], p[j - 1]);
        auto turn = [](b2Vec2 o, b2Vec2 a, b2Vec2 b) { return b2Cross(a - o, b - o); };
        for (int i = 0; i < n; ++i) {
            while (k >= 2 && turn(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) --k;
            hull[k++] = p[i];
        }
        for (int i = n - 2, lower = k + 1; i >= 0; --i) {
            while (k >= lower && turn(hull[k - 2], hull[k - 1], p[i]) <= 0.0f) --k;
            hull[k++] = p[i];
        }
        --k;  // the last point repeats the first
    }
    const float weld = 0.5f * b2_linearSlop;
    int m = 0;
    for (int i = 0; i < k; ++i)
        if (m == 0 || b2DistanceSquared(hull[i], out.m_vertices[m - 1]) > weld * weld)
            out.m_vertices[m++] = hull[i];
    while (m > 1 && b2DistanceSquared(out.m_vertices[m - 1], out.m_vertices[0]) <= weld * weld) --m;
    if (m < 3) return false;
    float area = 0.0f;
    b2Vec2 centroid(0.0f, 0.0f);
    const b2Vec2 ref = out.m_vertices[0];
    for (int i = 1; i + 1 < m; ++i) {
        const b2Vec2 e1 = out.m_vertices[i] - ref, e2 = out.m_vertices[i + 1] - ref;
        const float a = 0.5f * b2Cross(e1, e2);
        area += a;
        centroid += (a / 3.0f) * (e1 + e2);
    }
    if (area < 1e-6f) return false;
    out.m_count = m;
    for (int i = 0; i < m; ++i) {
        b2Vec2 normal = b2Cross(out.m_vertices[(i + 1) % m] - out.m_vertices[i], 1.0f);
        normal.Normalize();
        out.m_normals[i] = normal;
    }
    out.m_centroid = ref + (1.0f / area) * centroid;
    out.m_radius = 0.0f;
    return true;
}

// b2PolygonShape::ComputeAABB at the identity, without the call: through the identity a
// coordinate keeps its value, but for a negative zero, which comes out positive (as x + 0 does).
b2AABB PolygonBox(const b2PolygonShape& shape) {
    b2Vec2 lower(shape.m_vertices[0].x + 0.0f, shape.m_vertices[0].y + 0.0f);
    b2Vec2 upper = lower;
    for (int i = 1; i < shape.m_count; ++i) {
        const b2Vec2 v(shape.m_vertices[i].x + 0.0f, shape.m_vertices[i].y + 0.0f);
        lower = b2Min(lower, v);
        upper = b2Max(upper, v);
    }
    const b2Vec2 r(shape.m_radius, shape.m_radius);
    return {lower - r, upper + r};
}

// First time t in [0, length] at which p + d t lies on the circle (c, r), from outside.
bool RayCircle(b2Vec2 p, b2Vec2 d, float length, b2Vec2 c, float r, float& t) {
    const b2Vec2 m = p - c;
    const float b = b2Dot(m, d);
    const float cc = b2Dot(m, m) - r * r;
    if (cc > 0.0f && b > 0.0f) return false;
    const float disc = b * b - cc;
    if (disc < 0.0f) return false;
    t = std::max(0.0f, -b - std::sqrt(disc));
    return t <= length;
}

// First time t in [0, length] at which p + d t crosses the segment (a, b).
bool RaySegment(b2Vec2 p, b2Vec2 d, float length, b2Vec2 a, b2Vec2 b, float& t) {
    const b2Vec2 e = b - a;
    const float denom = b2Cross(d, e);
    if (std::fabs(denom) < 1e-12f) return false;
    const b2Vec2 ap = a - p;
    t = b2Cross(ap, e) / denom;
    const float u = b2Cross(ap, d) / denom;
    return t >= 0.0f && t <= length && u >= 0.0f && u <= 1.0f;
}

struct Contact {
    float t = 0.0f;
    b2Vec2 point{0.0f, 0.0f};
    b2Vec2 normal{0.0f, 0.0f};
};

// Sweeps a circle of radius r against the capsule around the segment (a, b): the first touch.
void SweepCapsule(b2Vec2 p, b2Vec2 d, float length, float r, b2Vec2 a, b2Vec2 b, bool twoSided,
                  Contact& best, bool& found) {
    b2Vec2 n = b2Cross(b - a, 1.0f);
    if (n.Normalize() < b2_epsilon) return;
    for (int side = 0; side < (twoSided ? 2 : 1); ++side, n = -n) {
        if (b2Dot(d, n) >= 0.0f) continue;
        float t;
        if (RaySegment(p, d, length, a + r * n, b + r * n, t) && (!found || t < best.t)) {
            found = true;
            best = {t, p + t * d - r * n, n};
        }
    }
    for (b2Vec2 v : {a, b}) {
        float t;
        if (RayCircle(p, d, length, v, r, t) && (!found || t < best.t)) {
            b2Vec2 normal = p + t * d - v;
            normal.Normalize();
            found = true;
            best = {t, v, normal};
        }
    }
}

}  // namespace

// What physics holds of one collider; kept for reuse when the collider leaves.
struct ColliderState {
    // One convex piece of the shape in world space, with its proxy in the layer's tree.
    struct Piece {
        std::variant<b2PolygonShape, b2CircleShape, b2EdgeShape> shape;
        b2AABB aabb;
        b2Vec2 displacement{0.0f, 0.0f};
        int32 proxy = -1;
        ColliderState* owner = nullptr;

        const b2Shape& Get() const {
            return std::visit([](const auto& s) -> const b2Shape& { return s; }, shape);
        }
    };

    Collider2D* collider = nullptr;
    Ref<Collider2D> handle;  // the collider's, ready for the hits that name it
    Transform* transform = nullptr;
    int id = 0;
    int layer = -1;
    unsigned long long version = 0;  // the transform's HierarchyStamp() the pieces were made at
    const Transform* parent = nullptr;
    size_t indexInWorld = 0;
    size_t indexInLayer = 0;
    int indexInTriggers = -1;
    std::vector<Piece> pieces;  // grows only; the first `count` are the shape
    size_t count = 0;
    uint32_t revision = 0;       // the world pieces were rebuilt
    uint32_t shapeRevision = 0;  // the collider's own settings changed
    BodyState* body = nullptr;   // the rigidbody that carries it
    b2Body* fixtureBody = nullptr;
    std::vector<b2Fixture*> fixtures;
    uint32_t fixtureRevision = 0;
    uint32_t queryMark = 0;
    size_t resultIndex = 0;
};

// A walk over many colliders waits on each one's scattered state: ask for those a few steps
// ahead early, the states first and then what they point at.
inline void PrefetchAhead(ColliderState* const* list, size_t i, size_t n) {
    if (i + 8 < n) __builtin_prefetch(list[i + 8]);
    if (i + 4 < n) {
        const ColliderState* s = list[i + 4];
        __builtin_prefetch(s->transform);
        __builtin_prefetch(s->collider);
    }
}

struct BodyState {
    Rigidbody2D* rb = nullptr;
    b2Body* body = nullptr;
    unsigned long long version = 0;
    Vector3 scale;
    float tiltX = 0.0f;
    float tiltY = 0.0f;
    bool shapeDirty = false;
    bool massDirty = true;
    size_t indexInWorld = 0;
    std::vector<ColliderState*> colliders;
};

// A still layer's leaves cut into overlapping strips along x, so that a short query looks at a
// few leaves instead of walking the tree. Each strip keeps the leaves that reach into it in the
// order a walk of the whole tree meets them, with their tree boxes: a query of one strip sees
// the same leaves in the same order as the tree walk would (ties go to the first met), plus
// leaves a walk would have cut off higher up, which cannot touch what the query asks about.
struct LayerStrips {
    struct Entry {
        b2AABB fat;  // the leaf's box in the tree
        ColliderState::Piece* piece;
    };
    unsigned long long revision = ~0ull;  // the layer's treeRevision they were cut at
    bool usable = false;
    float x0 = 0.0f;
    float perCell = 0.0f;         // cells per unit of x
    int cells = 0;                // strip i covers cells i to i + kSpan - 1
    std::vector<uint32_t> begin;  // strip i: entries[begin[i], begin[i + 1])
    std::vector<b2AABB> bounds;   // strip i: the box around its leaves' boxes
    b2AABB all;                   // the box around every leaf's box
    std::vector<Entry> entries;
    std::vector<Entry> walk;     // scratch: every leaf in walk order
    std::vector<uint32_t> fill;  // scratch: where each strip's next leaf goes

    // The cell of x: monotone in x, so a leaf reaching over x lies in a strip holding x's cell.
    int Cell(float x) const {
        const float f = (x - x0) * perCell;
        if (!(f > 0.0f)) return 0;
        return f >= static_cast<float>(cells - 1) ? cells - 1 : static_cast<int>(f);
    }
    static constexpr int kSpan = 3;  // cells a strip covers: a query up to two cells wide fits
    int StripCount() const { return std::max(cells - kSpan + 1, 1); }
    // Room for the strips of n leaves, made as leaves come in: cutting them later, in a frame
    // where nothing comes, allocates nothing (strips that would need more are not cut).
    void Reserve(size_t n) {
        if (walk.capacity() >= n) return;
        n *= 2;
        walk.reserve(n);
        entries.reserve(4 * n + 64);
        begin.reserve(n + 2);
        bounds.reserve(n + 2);
        fill.reserve(n + 2);
    }
    // The leaves of the strip holding the box in x, none when the box misses all of them;
    // false when no strip holds it all.
    bool Find(const b2AABB& box, std::span<const Entry>& out) const {
        if (!b2TestOverlap(all, box)) {
            out = {};
            return true;
        }
        const int a = Cell(box.lowerBound.x), b = Cell(box.upperBound.x);
        if (b > a + kSpan - 1) return false;
        const size_t i = static_cast<size_t>(std::min(a, StripCount() - 1));
        if (b2TestOverlap(bounds[i], box))
            out = {entries.data() + begin[i], entries.data() + begin[i + 1]};
        else
            out = {};
        return true;
    }
};

struct PhysicsWorld::Layer {
    b2DynamicTree tree;
    std::vector<ColliderState*> members;
    // Transform::LayerStamp of this layer when its members were last brought up to date: a
    // query re-syncs the layer only when some transform watched for it changed since.
    unsigned long long syncedStamp = ~0ull;
    unsigned long long treeRevision = 0;  // grows with every change to the tree
    unsigned quietQueries = 0;            // queries since the tree last changed
    size_t proxies = 0;
    LayerStrips strips;

    void TreeChanged() {
        ++treeRevision;
        quietQueries = 0;
    }
    void ProxyCreated() {
        ++proxies;
        TreeChanged();
        strips.Reserve(proxies);
    }
    void ProxyDestroyed() {
        --proxies;
        TreeChanged();
    }
};

inline const LayerStrips* PhysicsWorld::StripsOf(Layer& layer) {
    const LayerStrips& st = layer.strips;
    if (st.revision == layer.treeRevision) return st.usable ? &st : nullptr;
    return CutStrips(layer);
}

struct PhysicsWorld::TriggerPair {
    int idA = 0;
    int idB = 0;
    Ref<Collider2D> a;
    Ref<Collider2D> b;
    bool operator<(const TriggerPair& o) const { return idA != o.idA ? idA < o.idA : idB < o.idB; }
    bool SameAs(const TriggerPair& o) const { return idA == o.idA && idB == o.idB; }
};

namespace {
enum class TriggerKind { Enter, Stay, Exit };
}

struct PhysicsWorld::TriggerEvent {
    TriggerKind kind;
    Ref<Collider2D> a;
    Ref<Collider2D> b;
};

using Piece = ColliderState::Piece;

// Turns a collider's world shape into pieces, reusing the state's storage.
class PhysicsWorld::ShapeBuilder final : public ColliderShapeSink {
public:
    explicit ShapeBuilder(ColliderState& s) : state(s), oldCount(s.count) {}

    void Polygon(std::span<const Vector2> points) override {
        b2PolygonShape polygon;
        if (MakePolygon(points, polygon)) Emit(polygon);
    }
    void Circle(Vector2 center, float radius) override {
        if (!Finite(center) || !std::isfinite(radius)) return;
        b2CircleShape circle;
        circle.m_p = ToB2(center);
        circle.m_radius = std::fabs(radius);
        Emit(circle);
    }
    void Segment(Vector2 a, Vector2 b) override {
        if (!Finite(a) || !Finite(b) || (b - a).SqrMagnitude() < 1e-12f) return;
        b2EdgeShape edge;
        edge.SetTwoSided(ToB2(a), ToB2(b));
        edge.m_radius = 0.0f;
        Emit(edge);
    }

    size_t count = 0;

private:
    template <class S>
    void Emit(const S& shape) {
        if (count >= state.pieces.size()) state.pieces.emplace_back();
        Piece& piece = state.pieces[count];
        b2AABB box;
        if constexpr (std::is_same_v<S, b2PolygonShape>)
            box = PolygonBox(shape);
        else
            shape.ComputeAABB(&box, Identity(), 0);
        piece.displacement = b2Vec2_zero;
        if (count < oldCount) {
            // Moving proxies get room ahead of them; a teleport gets none.
            piece.displacement = box.GetCenter() - piece.aabb.GetCenter();
            if (piece.displacement.LengthSquared() > 1.0f) piece.displacement.SetZero();
        }
        piece.shape = shape;
        piece.aabb = box;
        piece.owner = &state;
        ++count;
    }

    ColliderState& state;
    size_t oldCount;
};

// ---- lifetime -----------------------------------------------------------------------------

PhysicsWorld::PhysicsWorld(Scene& scene) : owner(scene) {
    // A row's candidates grow with the pieces under it; sized once here, a mover reaching a
    // busier stretch of ground later does not allocate in the middle of a battle.
    rowCandidates.reserve(256);
}

PhysicsWorld::~PhysicsWorld() {
    closing = true;
    for (ColliderState* s : colliders) {
        s->collider->state = nullptr;
        s->collider->world = nullptr;
    }
    for (BodyState* b : bodies) {
        b->rb->body = nullptr;
        b->rb->state = nullptr;
        b->rb->world = nullptr;
    }
    box2d.reset();
}

ColliderState& PhysicsWorld::NewState() {
    if (freeStates.empty()) {
        states.push_back(std::make_unique<ColliderState>());
        return *states.back();
    }
    ColliderState* s = freeStates.back();
    freeStates.pop_back();
    return *s;
}

void PhysicsWorld::Add(Collider2D& c) {
    if (c.state) return;
    ColliderState& s = NewState();
    s.collider = &c;
    s.transform = &c.transform();
    s.id = c.GetInstanceID();
    s.handle = &c;
    s.version = 0;
    s.parent = nullptr;
    s.count = 0;
    s.layer = -1;
    s.indexInTriggers = -1;
    s.fixtureBody = nullptr;
    ++s.shapeRevision;
    c.state = &s;
    c.world = this;
    s.indexInWorld = colliders.size();
    colliders.push_back(&s);
    PlaceInLayer(s, std::clamp(c.gameObject().layer, 0, 31));
    UpdateTriggerList(s);
    if (Rigidbody2D* rb = c.GetComponent<Rigidbody2D>(); rb && rb->world == this)
        AttachToBody(s, rb->state);
}

void PhysicsWorld::Remove(Collider2D& c, bool sendExits) {
    ColliderState* s = c.state;
    if (!s || c.world != this) return;
    sendExits = sendExits && !closing;
    if (sendExits)
        QueueExits(*s);
    else
        std::erase_if(pairs,
                      [id = s->id](const TriggerPair& p) { return p.idA == id || p.idB == id; });
    DropFixtures(*s);
    AttachToBody(*s, nullptr);
    DropProxies(*s);
    Layer& layer = *layers[static_cast<size_t>(s->layer)];
    layer.members[s->indexInLayer] = layer.members.back();
    layer.members[s->indexInLayer]->indexInLayer = s->indexInLayer;
    layer.members.pop_back();
    if (layer.members.empty()) occupiedLayers &= ~(1u << s->layer);
    s->layer = -1;
    if (s->indexInTriggers >= 0) {
        const size_t i = static_cast<size_t>(s->indexInTriggers);
        triggers[i] = triggers.back();
        triggers[i]->indexInTriggers = static_cast<int>(i);
        triggers.pop_back();
        s->indexInTriggers = -1;
    }
    colliders[s->indexInWorld] = colliders.back();
    colliders[s->indexInWorld]->indexInWorld = s->indexInWorld;
    colliders.pop_back();
    c.state = nullptr;
    c.world = nullptr;
    s->collider = nullptr;
    s->handle = nullptr;
    s->transform = nullptr;
    freeStates.push_back(s);
    if (sendExits) DeliverEvents();
}

void PhysicsWorld::Refresh(Collider2D& c) {
    if (!c.state || c.world != this) return;
    ++c.state->shapeRevision;
    SyncShape(*c.state, true);
    UpdateTriggerList(*c.state);
}

void PhysicsWorld::ReleaseMovedObjects() {
    std::vector<Collider2D*> movedColliders;
    for (ColliderState* s : colliders)
        if (s->collider->gameObject().scene() != &owner) movedColliders.push_back(s->collider);
    std::vector<Rigidbody2D*> movedBodies;
    for (BodyState* b : bodies)
        if (b->rb->gameObject().scene() != &owner) movedBodies.push_back(b->rb);
    PhysicsEntry* module = PhysicsEntry::Current();
    for (Collider2D* c : movedColliders) {
        Remove(*c);
        if (module) module->Register(*c);
    }
    for (Rigidbody2D* rb : movedBodies) {
        const Vector2 v = rb->velocity();
        const float w = rb->angularVelocity();
        Remove(*rb);
        rb->pendingVelocity = v;
        rb->pendingAngularVelocity = w;
        if (module) module->Register(*rb);
    }
}

// ---- shapes and layers --------------------------------------------------------------------

void PhysicsWorld::PlaceInLayer(ColliderState& s, int layerIndex) {
    if (s.layer >= 0) {
        DropProxies(s);
        Layer& old = *layers[static_cast<size_t>(s.layer)];
        old.members[s.indexInLayer] = old.members.back();
        old.members[s.indexInLayer]->indexInLayer = s.indexInLayer;
        old.members.pop_back();
        if (old.members.empty()) occupiedLayers &= ~(1u << s.layer);
    }
    auto& layer = layers[static_cast<size_t>(layerIndex)];
    if (!layer) layer = std::make_unique<Layer>();
    s.layer = layerIndex;
    s.indexInLayer = layer->members.size();
    layer->members.push_back(&s);
    occupiedLayers |= 1u << layerIndex;
    s.transform->WatchLayer(layerIndex);  // its moves (and its parents') now mark this layer
    SyncShape(s, true);
}

void PhysicsWorld::DropProxies(ColliderState& s) {
    if (s.layer < 0) return;
    Layer& layer = *layers[static_cast<size_t>(s.layer)];
    for (Piece& p : s.pieces)
        if (p.proxy >= 0) {
            layer.tree.DestroyProxy(p.proxy);
            layer.ProxyDestroyed();
            p.proxy = -1;
        }
}

void PhysicsWorld::SyncShape(ColliderState& s, bool force) {
    const unsigned long long version = s.transform->HierarchyStamp();
    const Transform* parent = s.transform->parent();
    if (!force && version == s.version && parent == s.parent) return;
    s.version = version;
    s.parent = parent;
    const size_t oldCount = s.count;
    const Piece* oldData = s.pieces.data();
    ShapeBuilder builder(s);
    s.collider->WorldShapes(builder);
    s.count = builder.count;
    ++s.revision;
    Layer& layer = *layers[static_cast<size_t>(s.layer)];
    b2DynamicTree& tree = layer.tree;
    const bool relocated = s.pieces.data() != oldData;  // proxies point at the pieces
    for (size_t i = s.count; i < oldCount; ++i) {
        Piece& p = s.pieces[i];
        if (p.proxy >= 0) {
            tree.DestroyProxy(p.proxy);
            layer.ProxyDestroyed();
        }
        p.proxy = -1;
    }
    for (size_t i = 0; i < s.count; ++i) {
        Piece& p = s.pieces[i];
        if (p.proxy >= 0 && relocated) {
            tree.DestroyProxy(p.proxy);
            layer.ProxyDestroyed();
            p.proxy = -1;
        }
        if (p.proxy < 0) {
            p.proxy = tree.CreateProxy(p.aabb, &p);
            layer.ProxyCreated();
        } else if (tree.MoveProxy(p.proxy, p.aabb, p.displacement)) {
            layer.TreeChanged();  // a move inside the leaf's box leaves the tree as it was
        }
    }
}

void PhysicsWorld::SyncLayer(int layerIndex) {
    Layer& layer = *layers[static_cast<size_t>(layerIndex)];
    const unsigned long long stamp = Transform::LayerStamp(layerIndex);
    if (layer.syncedStamp == stamp) return;  // nothing of this layer moved: other layers may have
    checkedForSync += layer.members.size();
    ColliderState* const* members = layer.members.data();
    const size_t n = layer.members.size();
    const b2DynamicTree& tree = layer.tree;
    for (size_t i = 0; i < n; ++i) {
        PrefetchAhead(members, i, n);
        if (i + 4 < n && !members[i + 4]->pieces.empty())
            __builtin_prefetch(members[i + 4]->pieces.data());
        if (i + 2 < n && members[i + 2]->count > 0 && members[i + 2]->pieces[0].proxy >= 0)
            __builtin_prefetch(&tree.GetFatAABB(members[i + 2]->pieces[0].proxy));  // its leaf
        ColliderState* s = members[i];
        if (s->transform->HierarchyStamp() != s->version || s->transform->parent() != s->parent)
            SyncShape(*s, true);
    }
    layer.syncedStamp = stamp;
}

const LayerStrips* PhysicsWorld::CutStrips(Layer& layer) {
    LayerStrips& st = layer.strips;
    if (layer.quietQueries < stripsAfter) {
        ++layer.quietQueries;
        return nullptr;
    }
    st.revision = layer.treeRevision;
    st.usable = false;
    // Every leaf, in the order a walk of the whole tree meets them.
    struct Collect {
        const b2DynamicTree* tree;
        std::vector<LayerStrips::Entry>* out;
        bool QueryCallback(int32 proxyId) {
            out->push_back(
                {tree->GetFatAABB(proxyId), static_cast<Piece*>(tree->GetUserData(proxyId))});
            return true;
        }
    };
    // Cut with the room made as the leaves came (Reserve), never more: no allocation here.
    if (st.walk.capacity() < layer.proxies || st.begin.capacity() < 3) return nullptr;
    st.walk.clear();
    const float big = std::numeric_limits<float>::max();
    Collect collect{&layer.tree, &st.walk};
    layer.tree.Query(&collect, b2AABB{b2Vec2(-big, -big), b2Vec2(big, big)});
    if (st.walk.empty()) return nullptr;
    st.all = st.walk.front().fat;
    for (const LayerStrips::Entry& e : st.walk) st.all.Combine(e.fat);
    const float lo = st.all.lowerBound.x, hi = st.all.upperBound.x;
    constexpr float kCellWidth = 0.5f;
    const float span = hi - lo;
    st.x0 = lo;
    const size_t room = std::min<size_t>(st.begin.capacity() - 1, 4096);
    st.cells = static_cast<int>(std::clamp(span / kCellWidth, 1.0f, static_cast<float>(room)));
    st.perCell = span > 0.0f ? static_cast<float>(st.cells) / span : 0.0f;
    const size_t strips = static_cast<size_t>(st.StripCount());
    // A leaf goes into every strip that holds one of its cells, in walk order.
    auto range = [&](const LayerStrips::Entry& e, size_t& first, size_t& last) {
        first = static_cast<size_t>(
            std::max(st.Cell(e.fat.lowerBound.x) - (LayerStrips::kSpan - 1), 0));
        last = std::min(static_cast<size_t>(st.Cell(e.fat.upperBound.x)), strips - 1);
    };
    st.begin.assign(strips + 1, 0);
    for (const LayerStrips::Entry& e : st.walk) {
        size_t first, last;
        range(e, first, last);
        for (size_t i = first; i <= last; ++i) ++st.begin[i + 1];
    }
    uint32_t crowd = 0;
    for (size_t i = 0; i < strips; ++i) {
        crowd = std::max(crowd, st.begin[i + 1]);
        st.begin[i + 1] += st.begin[i];
    }
    // Strips crowded enough to be slower than the tree, or more than there is room for: the
    // tree stays.
    if (crowd > 96 || st.begin[strips] > st.entries.capacity()) return nullptr;
    st.entries.resize(st.begin[strips]);
    st.fill.assign(st.begin.begin(), st.begin.end() - 1);
    const b2AABB none{b2Vec2(big, big), b2Vec2(-big, -big)};
    st.bounds.assign(strips, none);
    for (const LayerStrips::Entry& e : st.walk) {
        size_t first, last;
        range(e, first, last);
        for (size_t i = first; i <= last; ++i) {
            st.entries[st.fill[i]++] = e;
            st.bounds[i].Combine(e.fat);
        }
    }
    st.usable = true;
    return &st;
}

void PhysicsWorld::SyncAll() {
    // Layer changes are picked up here, once per fixed step.
    for (size_t i = 0; i < colliders.size(); ++i) {
        PrefetchAhead(colliders.data(), i, colliders.size());
        ColliderState& s = *colliders[i];
        const int layer = std::clamp(s.collider->gameObject().layer, 0, 31);
        if (layer != s.layer)
            PlaceInLayer(s, layer);
        else
            SyncShape(s, false);
    }
    for (size_t l = 0; l < layers.size(); ++l)
        if (layers[l]) layers[l]->syncedStamp = Transform::LayerStamp(static_cast<int>(l));
}

void PhysicsWorld::UpdateTriggerList(ColliderState& s) {
    const bool trigger = s.collider->isTrigger();
    if (trigger && s.indexInTriggers < 0) {
        s.indexInTriggers = static_cast<int>(triggers.size());
        triggers.push_back(&s);
    } else if (!trigger && s.indexInTriggers >= 0) {
        const size_t i = static_cast<size_t>(s.indexInTriggers);
        triggers[i] = triggers.back();
        triggers[i]->indexInTriggers = static_cast<int>(i);
        triggers.pop_back();
        s.indexInTriggers = -1;
    }
}

// ---- rigid bodies -------------------------------------------------------------------------

namespace {
b2BodyType ToB2(RigidbodyType2D type) {
    switch (type) {
        case RigidbodyType2D::Kinematic:
            return b2_kinematicBody;
        case RigidbodyType2D::Static:
            return b2_staticBody;
        default:
            return b2_dynamicBody;
    }
}
}  // namespace

void PhysicsWorld::Add(Rigidbody2D& rb) {
    if (rb.state) return;
    if (!box2d) {
        box2d = std::make_unique<b2World>(b2Vec2(0.0f, -9.81f));
        b2BodyDef def;
        staticBody = box2d->CreateBody(&def);
    }
    if (freeBodies.empty()) {
        // States a block at a time, each block as large as all before it, with room in both
        // lists for every state: bodies switched on and off at a new high allocate only here.
        const size_t more = std::max<size_t>(8, bodyStates.size());
        bodies.reserve(bodyStates.size() + more);
        freeBodies.reserve(bodyStates.size() + more);
        for (size_t i = 0; i < more; ++i) {
            bodyStates.push_back(std::make_unique<BodyState>());
            freeBodies.push_back(bodyStates.back().get());
        }
        std::reverse(freeBodies.begin(), freeBodies.end());  // the oldest new state first
    }
    BodyState* b = freeBodies.back();
    freeBodies.pop_back();
    Transform& t = rb.transform();
    b2BodyDef def;
    def.type = ToB2(rb.type);
    def.position = ToB2(Vector2(t.position()));
    def.angle = t.eulerAngles().z * Mathf::Deg2Rad;
    def.linearVelocity = ToB2(rb.pendingVelocity);
    def.angularVelocity = rb.pendingAngularVelocity * Mathf::Deg2Rad;
    def.gravityScale = rb.gravity;
    def.linearDamping = rb.drag;
    def.angularDamping = rb.angularDrag;
    def.fixedRotation = rb.fixedRotation;
    b->rb = &rb;
    b->body = box2d->CreateBody(&def);
    b->version = t.HierarchyVersion();
    b->scale = t.lossyScale();
    b->tiltX = t.eulerAngles().x;
    b->tiltY = t.eulerAngles().y;
    b->shapeDirty = false;
    b->massDirty = true;
    b->colliders.clear();
    b->indexInWorld = bodies.size();
    bodies.push_back(b);
    rb.body = b->body;
    rb.state = b;
    rb.world = this;
    for (const auto& component : rb.gameObject().Components())
        if (auto* c = dynamic_cast<Collider2D*>(component.get()); c && c->world == this)
            AttachToBody(*c->state, b);
    UpdateMass(*b);
    b->massDirty = true;  // again once the fixtures exist
    const b2Vec2 force = ToB2(rb.pendingForce);
    if (force.x != 0.0f || force.y != 0.0f) b->body->ApplyForceToCenter(force, true);
    if (rb.pendingTorque != 0.0f) b->body->ApplyTorque(rb.pendingTorque, true);
    rb.pendingForce = {};
    rb.pendingTorque = 0.0f;
}

void PhysicsWorld::Remove(Rigidbody2D& rb) {
    BodyState* b = rb.state;
    if (!b || rb.world != this) return;
    while (!b->colliders.empty()) {
        ColliderState* s = b->colliders.back();
        DropFixtures(*s);
        AttachToBody(*s, nullptr);
    }
    box2d->DestroyBody(b->body);
    bodies[b->indexInWorld] = bodies.back();
    bodies[b->indexInWorld]->indexInWorld = b->indexInWorld;
    bodies.pop_back();
    b->rb = nullptr;
    b->body = nullptr;
    freeBodies.push_back(b);
    rb.body = nullptr;
    rb.state = nullptr;
    rb.world = nullptr;
    // A body that comes back (a pooled copy) starts at rest.
    rb.pendingVelocity = {};
    rb.pendingAngularVelocity = 0.0f;
}

void PhysicsWorld::Refresh(Rigidbody2D& rb) {
    BodyState* b = rb.state;
    if (!b || rb.world != this) return;
    if (b->body->GetType() != ToB2(rb.type)) b->body->SetType(ToB2(rb.type));
    b->body->SetFixedRotation(rb.fixedRotation);
    b->body->SetLinearDamping(rb.drag);
    b->body->SetAngularDamping(rb.angularDrag);
    b->body->SetGravityScale(rb.gravity);
    UpdateMass(*b);
}

void PhysicsWorld::AttachToBody(ColliderState& s, BodyState* body) {
    if (s.body == body) return;
    if (s.body) {
        auto& list = s.body->colliders;
        list.erase(std::find(list.begin(), list.end(), &s));
        s.body->massDirty = true;
    }
    DropFixtures(s);
    s.body = body;
    if (body) {
        body->colliders.push_back(&s);
        body->massDirty = true;
    }
}

void PhysicsWorld::DropFixtures(ColliderState& s) {
    if (s.fixtureBody)
        for (b2Fixture* f : s.fixtures) s.fixtureBody->DestroyFixture(f);
    s.fixtures.clear();
    s.fixtureBody = nullptr;
}

void PhysicsWorld::BuildFixtures(ColliderState& s, b2Body* target, bool worldSpace) {
    DropFixtures(s);
    const b2Transform xf = worldSpace ? Identity() : target->GetTransform();
    const bool sensor = s.collider->isTrigger();
    for (size_t i = 0; i < s.count; ++i) {
        b2FixtureDef def;
        def.density = 1.0f;
        def.friction = 0.4f;
        def.isSensor = sensor;
        if (sensor) def.filter.maskBits = 0;  // triggers are ours; a sensor only gives mass
        std::visit(
            [&](const auto& shape) {
                auto local = shape;
                using S = std::decay_t<decltype(shape)>;
                if constexpr (std::is_same_v<S, b2PolygonShape>) {
                    for (int v = 0; v < local.m_count; ++v) {
                        local.m_vertices[v] = b2MulT(xf, shape.m_vertices[v]);
                        local.m_normals[v] = b2MulT(xf.q, shape.m_normals[v]);
                    }
                    local.m_centroid = b2MulT(xf, shape.m_centroid);
                    local.m_radius = b2_polygonRadius;
                } else if constexpr (std::is_same_v<S, b2CircleShape>) {
                    local.m_p = b2MulT(xf, shape.m_p);
                } else {
                    local.m_vertex1 = b2MulT(xf, shape.m_vertex1);
                    local.m_vertex2 = b2MulT(xf, shape.m_vertex2);
                    local.m_radius = b2_polygonRadius;
                }
                def.shape = &local;
                s.fixtures.push_back(target->CreateFixture(&def));
            },
            s.pieces[i].shape);
    }
    s.fixtureBody = target;
    s.fixtureRevision = worldSpace ? s.revision : s.shapeRevision;
}

void PhysicsWorld::UpdateMass(BodyState& b) {
    b.massDirty = false;
    if (b.body->GetType() != b2_dynamicBody) return;
    b.body->ResetMassData();
    b2MassData data;
    b.body->GetMassData(&data);
    const float mass = std::max(b.rb->bodyMass, 1e-4f);
    float inertia;  // about the centre of mass
    if (data.mass > 0.0f) {
        inertia = (data.I - data.mass * b2Dot(data.center, data.center)) * (mass / data.mass);
    } else {
        data.center.SetZero();
        inertia = 0.125f * mass;  // a disc of radius 0.5
    }
    data.mass = mass;
    data.I = inertia + mass * b2Dot(data.center, data.center);
    // Box2D aborts on an inertia it cannot use: such a body does not turn.
    if (!(inertia > 0.0f) || !(data.I - mass * b2Dot(data.center, data.center) > 0.0f))
        data.I = 0.0f;
    b.body->SetMassData(&data);
}

void PhysicsWorld::StepBodies(float dt, Vector2 gravity) {
    if (bodies.empty()) return;
    box2d->SetGravity(ToB2(gravity));
    for (BodyState* b : bodies) {
        Transform& t = b->rb->transform();
        const unsigned long long version = t.HierarchyVersion();
        if (version != b->version) {
            // Moved from code: the body follows.
            const Vector3 euler = t.eulerAngles();
            b->body->SetTransform(ToB2(Vector2(t.position())), euler.z * Mathf::Deg2Rad);
            if (b->body->GetType() != b2_staticBody) b->body->SetAwake(true);
            const Vector3 scale = t.lossyScale();
            if (!(scale == b->scale) || euler.x != b->tiltX || euler.y != b->tiltY) {
                b->scale = scale;
                b->tiltX = euler.x;
                b->tiltY = euler.y;
                b->shapeDirty = true;
            }
            b->version = version;
        }
        for (ColliderState* s : b->colliders) {
            if (b->shapeDirty || s->fixtureBody != b->body ||
                s->fixtureRevision != s->shapeRevision) {
                SyncShape(*s, false);
                BuildFixtures(*s, b->body, false);
                b->massDirty = true;
                if (b->body->GetType() != b2_staticBody) b->body->SetAwake(true);
            }
        }
        b->shapeDirty = false;
        if (b->massDirty) UpdateMass(*b);
    }
    UpdateStaticMirror();
    box2d->Step(dt, 8, 3);
    for (BodyState* b : bodies) {
        if (b->body->GetType() == b2_staticBody || !b->body->IsAwake()) continue;
        Transform& t = b->rb->transform();
        const b2Vec2 p = b->body->GetPosition();
        const Vector3 pos = t.position();
        if (pos.x != p.x || pos.y != p.y) t.SetPosition({p.x, p.y, pos.z});
        Vector3 euler = t.eulerAngles();
        const float angle = b->body->GetAngle() * Mathf::Rad2Deg;
        if (euler.z != angle) {
            euler.z = angle;
            t.SetEulerAngles(euler);
        }
        b->version = t.HierarchyVersion();
    }
}

// Solid colliders without a body become static geometry for Box2D, but only while some dynamic
// body has a solid shape that could touch them.
void PhysicsWorld::UpdateStaticMirror() {
    bool wanted = false;
    for (BodyState* b : bodies) {
        if (b->body->GetType() != b2_dynamicBody) continue;
        for (ColliderState* s : b->colliders)
            if (!s->collider->isTrigger()) wanted = true;
        if (wanted) break;
    }
    if (!wanted && !mirrorInUse) return;
    mirrorInUse = wanted;
    bool changed = false;
    for (ColliderState* s : colliders) {
        if (s->body) continue;
        if (!wanted || s->collider->isTrigger()) {
            if (s->fixtureBody == staticBody) {
                DropFixtures(*s);
                changed = true;
            }
            continue;
        }
        SyncShape(*s, false);
        if (s->fixtureBody != staticBody || s->fixtureRevision != s->revision) {
            BuildFixtures(*s, staticBody, true);
            changed = true;
        }
    }
    // Bodies asleep on ground that changed must notice.
    if (changed)
        for (BodyState* b : bodies)
            if (b->body->GetType() == b2_dynamicBody) b->body->SetAwake(true);
}

// ---- the fixed step and triggers ----------------------------------------------------------

void PhysicsWorld::Step(float dt, Vector2 gravity) {
    StepBodies(dt, gravity);
    SyncAll();
    FindTriggerPairs();
    DiffTriggerPairs();
    DeliverEvents();
}

void PhysicsWorld::FindTriggerPairs() {
    nextPairs.clear();
    struct Finder {
        const b2DynamicTree* tree;
        const Piece* piece;
        ColliderState* self;
        std::vector<TriggerPair>* out;
        bool QueryCallback(int32 proxyId) {
            const auto* other = static_cast<const Piece*>(tree->GetUserData(proxyId));
            ColliderState* o = other->owner;
            if (o == self || o->collider->gameObjectPtr() == self->collider->gameObjectPtr())
                return true;
            // The tree gives fat boxes: the tight ones first, then the exact shapes.
            if (!b2TestOverlap(piece->aabb, other->aabb) ||
                !b2TestOverlap(&piece->Get(), 0, &other->Get(), 0, Identity(), Identity()))
                return true;
            const bool selfFirst = self->id < o->id;
            ColliderState* a = selfFirst ? self : o;
            ColliderState* b = selfFirst ? o : self;
            out->push_back(
                {a->id, b->id, Ref<Collider2D>(a->collider), Ref<Collider2D>(b->collider)});
            return true;
        }
    };
    for (ColliderState* t : triggers) {
        for (size_t i = 0; i < t->count; ++i) {
            for (uint32_t bits = occupiedLayers; bits; bits &= bits - 1) {
                const b2DynamicTree& tree =
                    layers[static_cast<size_t>(std::countr_zero(bits))]->tree;
                Finder finder{&tree, &t->pieces[i], t, &nextPairs};
                tree.Query(&finder, t->pieces[i].aabb);
            }
        }
    }
    std::sort(nextPairs.begin(), nextPairs.end());
    nextPairs.erase(
        std::unique(nextPairs.begin(), nextPairs.end(),
                    [](const TriggerPair& x, const TriggerPair& y) { return x.SameAs(y); }),
        nextPairs.end());
}

// Exits first, then enters, then stays, each in pair order.
void PhysicsWorld::DiffTriggerPairs() {
    auto walk = [&](TriggerKind kind) {
        size_t i = 0, j = 0;
        while (i < pairs.size() || j < nextPairs.size()) {
            const bool takeOld =
                j == nextPairs.size() || (i < pairs.size() && pairs[i] < nextPairs[j]);
            const bool takeNew =
                i == pairs.size() || (j < nextPairs.size() && nextPairs[j] < pairs[i]);
            if (takeOld) {
                if (kind == TriggerKind::Exit) events.push_back({kind, pairs[i].a, pairs[i].b});
                ++i;
            } else if (takeNew) {
                if (kind == TriggerKind::Enter)
                    events.push_back({kind, nextPairs[j].a, nextPairs[j].b});
                ++j;
            } else {
                if (kind == TriggerKind::Stay)
                    events.push_back({kind, nextPairs[j].a, nextPairs[j].b});
                ++i, ++j;
            }
        }
    };
    walk(TriggerKind::Exit);
    walk(TriggerKind::Enter);
    walk(TriggerKind::Stay);
    pairs.swap(nextPairs);
}

void PhysicsWorld::QueueExits(ColliderState& s) {
    const int id = s.id;
    for (const TriggerPair& p : pairs)
        if (p.idA == id || p.idB == id) events.push_back({TriggerKind::Exit, p.a, p.b});
    std::erase_if(pairs, [id](const TriggerPair& p) { return p.idA == id || p.idB == id; });
}

namespace {
// Every component of the object hears of the contact, enabled or not, while the object is active.
void Tell(TriggerKind kind, Collider2D& self, Collider2D& other) {
    GameObject& go = self.gameObject();
    const auto& components = go.Components();
    for (size_t i = 0; i < components.size() && go.activeInHierarchy(); ++i) {
        Component* c = components[i].get();
        if (c->DestroyQueued()) continue;
        switch (kind) {
            case TriggerKind::Enter:
                c->OnTriggerEnter2D(other);
                break;
            case TriggerKind::Stay:
                c->OnTriggerStay2D(other);
                break;
            case TriggerKind::Exit:
                c->OnTriggerExit2D(other);
                break;
        }
    }
}
}  // namespace

void PhysicsWorld::DeliverEvents() {
    if (delivering) return;  // the outer delivery takes the new events in turn
    delivering = true;
    while (eventCursor < events.size()) {
        const TriggerEvent e = events[eventCursor++];
        if (Collider2D* a = e.a.Get(); a && e.b.Get()) Tell(e.kind, *a, *e.b.Get());
        if (Collider2D* b = e.b.Get(); b && e.a.Get()) Tell(e.kind, *b, *e.a.Get());
    }
    events.clear();
    eventCursor = 0;
    delivering = false;
}

// ---- queries ------------------------------------------------------------------------------

uint32_t PhysicsWorld::NextQuery() {
    if (++queryCounter == 0) {
        for (auto& s : states) s->queryMark = 0;
        queryCounter = 1;
    }
    return queryCounter;
}

namespace {
// A full result list takes room for a few, and when that fills, for every collider the query
// could find (`room` in this world, besides what it holds) twice over: a query finds each at most
// once, so the list does not grow again in a steady battle, and one that holds few stays small.
template <class T>
void GrowResults(std::vector<T>& results, size_t room) {
    if (results.size() < results.capacity()) return;
    results.reserve(results.capacity() < 8 ? 8 : 2 * (results.size() + room + 1));
}
}  // namespace

// Collects the hits of one query in one world: the nearest, or one per collider.
class PhysicsWorld::QueryContext {
public:
    QueryContext(uint32_t mark, RaycastHit2D* nearest, std::vector<RaycastHit2D>* all)
        : mark(mark), nearest(nearest), all(all) {
        if (nearest && nearest->collider.IsSet()) {  // found in another world
            bestDistance = nearest->distance;
            bestId = nearest->collider->GetInstanceID();
        }
    }
    // The nearest hit is written out once, when the query is done: a ray may meet several
    // candidates on its way, and making a hit (a handle) for each would be wasted.
    ~QueryContext() {
        if (best) *nearest = Make(*best, bestDistance, bestFraction, bestPoint, bestNormal);
    }
    QueryContext(const QueryContext&) = delete;
    QueryContext& operator=(const QueryContext&) = delete;

    size_t room = 0;  // colliders the query may find in this world

    void Hit(ColliderState& s, float distance, float fraction, b2Vec2 point, b2Vec2 normal) {
        if (nearest) {
            if (distance < bestDistance || (distance == bestDistance && s.id < bestId)) {
                bestDistance = distance;
                bestId = s.id;
                best = &s;
                bestFraction = fraction;
                bestPoint = point;
                bestNormal = normal;
            }
            return;
        }
        if (s.queryMark == mark) {
            RaycastHit2D& kept = (*all)[s.resultIndex];
            if (distance < kept.distance) kept = Make(s, distance, fraction, point, normal);
            return;
        }
        s.queryMark = mark;
        s.resultIndex = all->size();
        GrowResults(*all, room);
        all->push_back(Make(s, distance, fraction, point, normal));
    }

    bool collectsAll() const { return nearest == nullptr; }
    float bestDistance = std::numeric_limits<float>::infinity();

private:
    static RaycastHit2D Make(ColliderState& s, float distance, float fraction, b2Vec2 point,
                             b2Vec2 normal) {
        RaycastHit2D hit;
        hit.collider = s.handle;
        hit.point = FromB2(point);
        hit.normal = FromB2(normal);
        hit.distance = distance;
        hit.fraction = fraction;
        return hit;
    }

    uint32_t mark;
    RaycastHit2D* nearest;
    std::vector<RaycastHit2D>* all;
    int bestId = 0;
    ColliderState* best = nullptr;  // in this world
    float bestFraction = 0.0f;
    b2Vec2 bestPoint{0.0f, 0.0f};
    b2Vec2 bestNormal{0.0f, 0.0f};
};

namespace {

template <class F>
struct TreeQuery {
    const b2DynamicTree* tree;
    F* visit;
    bool QueryCallback(int32 proxyId) {
        (*visit)(*static_cast<Piece*>(tree->GetUserData(proxyId)));
        return true;
    }
};

template <class F>
void QueryTree(const b2DynamicTree& tree, const b2AABB& box, F&& visit) {
    TreeQuery<std::remove_reference_t<F>> q{&tree, &visit};
    tree.Query(&q, box);
}

// As the tree's Query, over a strip's leaves when one holds the box (then true).
template <class F>
bool QueryLayer(const b2DynamicTree& tree, const LayerStrips* strips, const b2AABB& box,
                F&& visit) {
    std::span<const LayerStrips::Entry> leaves;
    if (strips && strips->Find(box, leaves)) {
        for (const LayerStrips::Entry& e : leaves)
            if (b2TestOverlap(e.fat, box)) visit(*e.piece);
        return true;
    }
    QueryTree(tree, box, visit);
    return false;
}

// As the tree's RayCast, over a strip's leaves when one holds the segment: the same tests of
// each leaf and the same clipping by what the callback returns. `ray` has Visit(input, piece)
// and is the tree's callback too. True when a strip answered.
template <class R>
bool RayCastLayer(const b2DynamicTree& tree, const LayerStrips* strips, R& ray,
                  const b2RayCastInput& input) {
    const b2Vec2 p1 = input.p1, p2 = input.p2;
    float maxFraction = input.maxFraction;
    b2AABB segment;
    {
        const b2Vec2 t = p1 + maxFraction * (p2 - p1);
        segment.lowerBound = b2Min(p1, t);
        segment.upperBound = b2Max(p1, t);
    }
    std::span<const LayerStrips::Entry> leaves;
    if (!strips || !strips->Find(segment, leaves)) {
        tree.RayCast(&ray, input);
        return false;
    }
    b2Vec2 r = p2 - p1;
    r.Normalize();
    const b2Vec2 v = b2Cross(1.0f, r);
    const b2Vec2 abs_v = b2Abs(v);
    for (const LayerStrips::Entry& e : leaves) {
        if (!b2TestOverlap(e.fat, segment)) continue;
        const b2Vec2 c = e.fat.GetCenter();
        const b2Vec2 h = e.fat.GetExtents();
        const float separation = b2Abs(b2Dot(v, p1 - c)) - b2Dot(abs_v, h);
        if (separation > 0.0f) continue;
        const b2RayCastInput sub{input.p1, input.p2, maxFraction};
        const float value = ray.Visit(sub, *e.piece);
        if (value == 0.0f) break;
        if (value > 0.0f) {
            maxFraction = value;
            const b2Vec2 t = p1 + maxFraction * (p2 - p1);
            segment.lowerBound = b2Min(p1, t);
            segment.upperBound = b2Max(p1, t);
        }
    }
    return true;
}

constexpr size_t kMaxRow = 16;  // rays a RaycastRow serves at once; more go one by one

bool Contains(const b2AABB& box, b2Vec2 p) {
    return p.x >= box.lowerBound.x && p.x <= box.upperBound.x && p.y >= box.lowerBound.y &&
           p.y <= box.upperBound.y;
}

b2AABB BoxAround(b2Vec2 a, b2Vec2 b, float margin) {
    b2AABB box;
    box.lowerBound = b2Min(a, b) - b2Vec2(margin, margin);
    box.upperBound = b2Max(a, b) + b2Vec2(margin, margin);
    return box;
}

// Whether the circle (c, r) touches the piece, with the contact point and the normal toward c.
bool CircleContact(const Piece& piece, b2Vec2 c, float r, b2Vec2 away, b2Vec2& point,
                   b2Vec2& normal) {
    float distance;
    if (const auto* circle = std::get_if<b2CircleShape>(&piece.shape)) {
        b2Vec2 d = c - circle->m_p;
        const float centers = d.Length();
        if (centers > circle->m_radius + r) return false;
        distance = centers - circle->m_radius;
        if (distance > 0.0f) {
            normal = (1.0f / centers) * d;
            point = circle->m_p + circle->m_radius * normal;
            return true;
        }
    } else {
        b2DistanceInput input;
        input.proxyA.Set(&piece.Get(), 0);
        input.proxyB.Set(&c, 1, 0.0f);
        input.transformA = Identity();
        input.transformB = Identity();
        input.useRadii = false;
        b2SimplexCache cache;
        cache.count = 0;
        b2DistanceOutput output;
        b2Distance(&output, &cache, &input);
        distance = output.distance;
        if (distance > r) return false;
        if (distance > 1e-6f) {
            point = output.pointA;
            normal = (1.0f / distance) * (c - output.pointA);
            return true;
        }
    }
    // The centre lies in the shape.
    point = c;
    normal = away;
    return true;
}

// The first touch of a circle of radius r swept from p along d, from outside the piece.
bool SweepCircle(const Piece& piece, b2Vec2 p, b2Vec2 d, float length, float r, Contact& hit) {
    bool found = false;
    if (const auto* circle = std::get_if<b2CircleShape>(&piece.shape)) {
        float t;
        if (!RayCircle(p, d, length, circle->m_p, circle->m_radius + r, t)) return false;
        b2Vec2 normal = p + t * d - circle->m_p;
        normal.Normalize();
        hit = {t, circle->m_p + circle->m_radius * normal, normal};
        return true;
    }
    if (const auto* edge = std::get_if<b2EdgeShape>(&piece.shape)) {
        SweepCapsule(p, d, length, r, edge->m_vertex1, edge->m_vertex2, true, hit, found);
        return found;
    }
    const auto& polygon = std::get<b2PolygonShape>(piece.shape);
    for (int i = 0; i < polygon.m_count; ++i)
        SweepCapsule(p, d, length, r, polygon.m_vertices[i],
                     polygon.m_vertices[(i + 1) % polygon.m_count], false, hit, found);
    return found;
}

}  // namespace

void PhysicsWorld::Raycast(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                           RaycastHit2D& nearest) {
    QueryContext context(0, &nearest, nullptr);  // a nearest hit needs no marks
    CastRay(origin, direction, distance, mask, context);
}

void PhysicsWorld::RaycastAll(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                              std::vector<RaycastHit2D>& results) {
    QueryContext context(NextQuery(), nullptr, &results);
    context.room = CollidersIn(mask);
    CastRay(origin, direction, distance, mask, context);
}

void PhysicsWorld::CastRay(Vector2 origin, Vector2 direction, float distance, LayerMask mask,
                           QueryContext& context) {
    const b2Vec2 p1 = ToB2(origin), d = ToB2(direction);
    const b2Vec2 p2 = p1 + std::max(distance, 0.0f) * d;
    if (!((p2 - p1).LengthSquared() > 0.0f)) {
        // No length (Box2D would abort): what holds the point.
        const b2AABB box = BoxAround(p1, p1, 1e-4f);
        for (uint32_t bits = mask.value & occupiedLayers; bits; bits &= bits - 1) {
            const int l = std::countr_zero(bits);
            SyncLayer(l);
            Layer& layer = *layers[static_cast<size_t>(l)];
            walkedStrips += QueryLayer(layer.tree, StripsOf(layer), box, [&](Piece& piece) {
                if (piece.Get().TestPoint(Identity(), p1)) context.Hit(*piece.owner, 0, 0, p1, -d);
            });
        }
        return;
    }
    struct Ray {
        const b2DynamicTree* tree;
        QueryContext* context;
        b2Vec2 p1, d;
        float length;
        // The value returned clips the rest of the walk: the nearest hit needs nothing beyond.
        float RayCastCallback(const b2RayCastInput& input, int32 proxyId) {
            return Visit(input, *static_cast<Piece*>(tree->GetUserData(proxyId)));
        }
        float Visit(const b2RayCastInput& input, Piece& piece) {
            float fraction = 0.0f;
            if (Contains(piece.aabb, p1) && piece.Get().TestPoint(Identity(), p1)) {
                context->Hit(*piece.owner, 0.0f, 0.0f, p1, -d);
            } else {
                b2RayCastOutput out;
                if (!piece.Get().RayCast(&out, input, Identity(), 0)) return input.maxFraction;
                fraction = out.fraction;
                context->Hit(*piece.owner, fraction * length, fraction,
                             p1 + (fraction * length) * d, out.normal);
            }
            return context->collectsAll() ? input.maxFraction : std::max(fraction, 1e-7f);
        }
    };
    for (uint32_t bits = mask.value & occupiedLayers; bits; bits &= bits - 1) {
        const int l = std::countr_zero(bits);
        if (layers[static_cast<size_t>(l)]->syncedStamp != Transform::LayerStamp(l)) SyncLayer(l);
        b2RayCastInput input;
        input.p1 = p1;
        input.p2 = p2;
        input.maxFraction =
            context.bestDistance < distance ? context.bestDistance / distance : 1.0f;
        Layer& layer = *layers[static_cast<size_t>(l)];
        Ray ray{&layer.tree, &context, p1, d, distance};
        walkedStrips += RayCastLayer(layer.tree, StripsOf(layer), ray, input);
    }
}

void PhysicsWorld::RaycastRow(std::span<const Vector2> origins, Vector2 direction, float distance,
                              LayerMask mask, std::span<RaycastHit2D> hits) {
    const size_t n = std::min(origins.size(), hits.size());
    const b2Vec2 d = ToB2(direction);
    const float length = std::max(distance, 0.0f);
    if (n == 0) return;
    if (!(length * length * d.LengthSquared() > 0.0f) || n > kMaxRow) {
        for (size_t i = 0; i < n; ++i) Raycast(origins[i], direction, distance, mask, hits[i]);
        return;
    }
    // What any ray may meet: one query of the box around them all.
    b2AABB all{ToB2(origins[0]), ToB2(origins[0])};
    for (size_t i = 0; i < n; ++i) {
        const b2Vec2 a = ToB2(origins[i]), b = a + length * d;
        all.lowerBound = b2Min(all.lowerBound, b2Min(a, b));
        all.upperBound = b2Max(all.upperBound, b2Max(a, b));
    }
    struct Best {
        const Piece* piece;
        float distance;
        int id;
        float fraction;
        b2Vec2 point, normal;
    };
    struct Ray {
        b2Vec2 p1, p2;
        b2AABB box;
    };
    Best best[kMaxRow];  // the first n only are used
    Ray rays[kMaxRow];
    for (size_t i = 0; i < n; ++i) {
        // Field by field (the rest is set with the piece): a whole-struct copy made on the
        // stack would stall on these very stores.
        best[i].piece = nullptr;
        best[i].distance = std::numeric_limits<float>::infinity();
        best[i].id = 0;
        if (hits[i].collider.IsSet()) {  // found in another world
            best[i].distance = hits[i].distance;
            best[i].id = hits[i].collider->GetInstanceID();
        }
        const b2Vec2 p1 = ToB2(origins[i]), p2 = p1 + length * d;
        rays[i].p1 = p1;
        rays[i].p2 = p2;
        rays[i].box.lowerBound = b2Min(p1, p2);
        rays[i].box.upperBound = b2Max(p1, p2);
    }
    for (uint32_t bits = mask.value & occupiedLayers; bits; bits &= bits - 1) {
        const int l = std::countr_zero(bits);
        if (layers[static_cast<size_t>(l)]->syncedStamp != Transform::LayerStamp(l)) SyncLayer(l);
        rowCandidates.clear();
        Layer& layer = *layers[static_cast<size_t>(l)];
        walkedStrips += QueryLayer(layer.tree, StripsOf(layer), all,
                                   [&](Piece& piece) { rowCandidates.push_back(&piece); });
        for (const void* c : rowCandidates) {
            const Piece& piece = *static_cast<const Piece*>(c);
            const ColliderState& s = *piece.owner;
            for (size_t i = 0; i < n; ++i) {
                const b2Vec2 p1 = rays[i].p1, p2 = rays[i].p2;
                if (!b2TestOverlap(piece.aabb, rays[i].box)) continue;
                float t, fraction;
                b2Vec2 point, normal;
                if (Contains(piece.aabb, p1) && piece.Get().TestPoint(Identity(), p1)) {
                    t = fraction = 0.0f;
                    point = p1;
                    normal = -d;
                } else {
                    b2RayCastInput input{p1, p2, 1.0f};
                    b2RayCastOutput out;
                    if (!piece.Get().RayCast(&out, input, Identity(), 0)) continue;
                    fraction = out.fraction;
                    t = fraction * length;
                    point = p1 + t * d;
                    normal = out.normal;
                }
                Best& b = best[i];
                if (t < b.distance || (t == b.distance && s.id < b.id))
                    b = {&piece, t, s.id, fraction, point, normal};
            }
        }
    }
    for (size_t i = 0; i < n; ++i) {
        const Best& b = best[i];
        if (!b.piece) continue;
        RaycastHit2D& hit = hits[i];
        hit.collider = b.piece->owner->handle;
        hit.point = FromB2(b.point);
        hit.normal = FromB2(b.normal);
        hit.distance = b.distance;
        hit.fraction = b.fraction;
    }
}

size_t PhysicsWorld::CollidersIn(LayerMask mask) const {
    size_t count = 0;
    for (uint32_t bits = mask.value & occupiedLayers; bits; bits &= bits - 1)
        count += layers[static_cast<size_t>(std::countr_zero(bits))]->members.size();
    return count;
}

void PhysicsWorld::CircleCast(Vector2 origin, float radius, Vector2 direction, float distance,
                              LayerMask mask, RaycastHit2D* nearest,
                              std::vector<RaycastHit2D>* results) {
    QueryContext context(NextQuery(), nearest, results);
    if (results) context.room = CollidersIn(mask);
    const b2Vec2 p1 = ToB2(origin), d = ToB2(direction);
    const float length = distance > 0.0f ? distance : 0.0f;
    const float r = std::fabs(radius);
    const b2AABB box = BoxAround(p1, p1 + length * d, r);
    for (uint32_t bits = mask.value & occupiedLayers; bits; bits &= bits - 1) {
        const int l = std::countr_zero(bits);
        SyncLayer(l);
        Layer& layer = *layers[static_cast<size_t>(l)];
        walkedStrips += QueryLayer(layer.tree, StripsOf(layer), box, [&](Piece& piece) {
            if (!b2TestOverlap(piece.aabb, box)) return;
            b2Vec2 point, normal;
            if (CircleContact(piece, p1, r, -d, point, normal)) {
                context.Hit(*piece.owner, 0.0f, 0.0f, point, normal);
                return;
            }
            Contact hit;
            if (length > 0.0f && SweepCircle(piece, p1, d, length, r, hit))
                context.Hit(*piece.owner, hit.t, hit.t / length, hit.point, hit.normal);
        });
    }
}

void PhysicsWorld::OverlapCircle(Vector2 center, float radius, LayerMask mask,
                                 std::vector<Collider2D*>& results) {
    const size_t room = CollidersIn(mask);
    const uint32_t mark = NextQuery();
    const b2Vec2 c = ToB2(center);
    const float r = std::fabs(radius);
    const b2AABB box = BoxAround(c, c, r);
    for (uint32_t bits = mask.value & occupiedLayers; bits; bits &= bits - 1) {
        const int l = std::countr_zero(bits);
        SyncLayer(l);
        Layer& layer = *layers[static_cast<size_t>(l)];
        walkedStrips += QueryLayer(layer.tree, StripsOf(layer), box, [&](Piece& piece) {
            ColliderState& s = *piece.owner;
            b2Vec2 point, normal;
            if (s.queryMark == mark || !b2TestOverlap(piece.aabb, box) ||
                !CircleContact(piece, c, r, b2Vec2_zero, point, normal))
                return;
            s.queryMark = mark;
            GrowResults(results, room);
            results.push_back(s.collider);
        });
    }
}

void PhysicsWorld::OverlapBox(Vector2 center, Vector2 size, float angle, LayerMask mask,
                              std::vector<Collider2D*>& results) {
    const size_t room = CollidersIn(mask);
    const uint32_t mark = NextQuery();
    b2PolygonShape shape;
    shape.SetAsBox(std::max(std::fabs(size.x) * 0.5f, 1e-6f),
                   std::max(std::fabs(size.y) * 0.5f, 1e-6f), ToB2(center), angle * Mathf::Deg2Rad);
    shape.m_radius = 0.0f;
    b2AABB box;
    shape.ComputeAABB(&box, Identity(), 0);
    for (uint32_t bits = mask.value & occupiedLayers; bits; bits &= bits - 1) {
        const int l = std::countr_zero(bits);
        SyncLayer(l);
        Layer& layer = *layers[static_cast<size_t>(l)];
        walkedStrips += QueryLayer(layer.tree, StripsOf(layer), box, [&](Piece& piece) {
            ColliderState& s = *piece.owner;
            if (s.queryMark == mark || !b2TestOverlap(piece.aabb, box) ||
                !b2TestOverlap(&shape, 0, &piece.Get(), 0, Identity(), Identity()))
                return;
            s.queryMark = mark;
            GrowResults(results, room);
            results.push_back(s.collider);
        });
    }
}

void PhysicsWorld::OverlapPoint(Vector2 point, LayerMask mask, std::vector<Collider2D*>& results) {
    const size_t room = CollidersIn(mask);
    const uint32_t mark = NextQuery();
    const b2Vec2 p = ToB2(point);
    const b2AABB box = BoxAround(p, p, 1e-4f);
    for (uint32_t bits = mask.value & occupiedLayers; bits; bits &= bits - 1) {
        const int l = std::countr_zero(bits);
        SyncLayer(l);
        Layer& layer = *layers[static_cast<size_t>(l)];
        walkedStrips += QueryLayer(layer.tree, StripsOf(layer), box, [&](Piece& piece) {
            ColliderState& s = *piece.owner;
            if (s.queryMark == mark || !piece.Get().TestPoint(Identity(), p)) return;
            s.queryMark = mark;
            GrowResults(results, room);
            results.push_back(s.collider);
        });
    }
}

}  // namespace parapet
