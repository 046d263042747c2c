/*
 * Connects a collider to physics and measures its shape. OnEnable hands the collider to the
 * current PhysicsEntry; while `world` is set, shape and trigger changes refresh it there, and
 * OnDisable or the destructor removes it. Measuring needs no physics: bounds() runs WorldShapes
 * into a local sink that grows a box around what it receives.
 */
#include "engine/physics/Collider2D.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/data/Fields.h"
#include "engine/physics/ColliderShapeSink.h"
#include "engine/physics/PhysicsEntry.h"
#include "engine/physics/PhysicsHost.h"
#include "engine/physics/Rigidbody2D.h"

namespace parapet {

namespace {

// Measures a shape.
class BoundsSink final : public ColliderShapeSink {
public:
    void Polygon(std::span<const Vector2> points) override {
        for (Vector2 p : points) Add(p, 0.0f);
    }
    void Circle(Vector2 center, float radius) override { Add(center, std::fabs(radius)); }
    void Segment(Vector2 a, Vector2 b) override {
        Add(a, 0.0f);
        Add(b, 0.0f);
    }

    Bounds Result(Vector2 fallback) const {
        Bounds b;
        // A shape that reported nothing gives a box of default size at the fallback point, since
        // `lo` and `hi` were never measured.
        if (!any) {
            b.center = fallback;
            return b;
        }
        b.SetMinMax(lo, hi);
        return b;
    }

private:
    void Add(Vector2 p, float r) {
        // A circle at (2, 0) with radius 1 spans (1, -1) to (3, 1); plain points pass radius 0.
        const Vector2 a = p - Vector2(r, r), b = p + Vector2(r, r);
        if (!any) {
            lo = a;
            hi = b;
            any = true;
            return;
        }
        lo = {std::min(lo.x, a.x), std::min(lo.y, a.y)};
        hi = {std::max(hi.x, b.x), std::max(hi.y, b.y)};
    }

    Vector2 lo, hi;
    bool any = false;
};

}  // namespace

// Only the settings are copied. `state` and `world` keep their null defaults, so the copy does not
// share the source's place in physics.
Collider2D::Collider2D(const Collider2D& other)
    : Component(other), localOffset(other.localOffset), trigger(other.trigger) {}

Collider2D::~Collider2D() {
    // Normally gone at OnDisable; a collider destroyed without it leaves quietly.
    if (world) world->Remove(*this, false);
}

void Collider2D::SetOffset(Vector2 value) {
    localOffset = value;
    ShapeChanged();
}

void Collider2D::SetIsTrigger(bool value) {
    if (trigger == value) return;
    trigger = value;
    ShapeChanged();
}

void Collider2D::ShapeChanged() {
    // Outside physics there is nothing to update, so setters may be called at any time.
    if (world) world->Refresh(*this);
}

Bounds Collider2D::bounds() const {
    BoundsSink sink;
    WorldShapes(sink);
    return sink.Result(transform().position());
}

Rigidbody2D* Collider2D::attachedRigidbody() const {
    return GetComponent<Rigidbody2D>();
}

void Collider2D::OnEnable() {
    if (PhysicsEntry* entry = PhysicsEntry::Current()) entry->Register(*this);
}

void Collider2D::OnDisable() {
    if (world) world->Remove(*this);
}

void Collider2D::Reflect(Fields& f) {
    f("isTrigger", trigger);
    f("offset", localOffset);
}

}  // namespace parapet
