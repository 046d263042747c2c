#pragma once

#include "engine/core/Component.h"
#include "engine/core/Transform.h"
#include "engine/core/Vector2.h"
#include "engine/physics/Bounds.h"

namespace parapet {

class ColliderShapeSink;
class PhysicsHost;
class PhysicsWorld;
class Rigidbody2D;
struct ColliderState;

// Base of the 2D colliders. A collider takes part in physics while it is enabled and its object
// is active: queries find it, triggers report it, and a Rigidbody2D on the same object carries it.
// Its shape follows the object's transform (position, rotation, scale, parents).
//
// Triggers: each fixed step, every pair of colliders on different objects of which at least one
// is a trigger and whose shapes overlap is a contact (no rigidbody needed). A new contact sends
// OnTriggerEnter2D, a lasting one OnTriggerStay2D, an ended one OnTriggerExit2D - exits first,
// then enters, then stays, pair by pair in creation order. A collider that is disabled, or whose
// object is deactivated or destroyed, ends its contacts at once. Both objects hear of each event:
// every component of an active object (enabled or not) gets the other collider. A change of the
// object's layer is seen at the next fixed step.
class Collider2D : public Component {
public:
    Collider2D() = default;
    Collider2D(const Collider2D& other);
    ~Collider2D() override;

    Vector2 offset() const { return localOffset; }
    void SetOffset(Vector2 value);
    bool isTrigger() const { return trigger; }
    void SetIsTrigger(bool value);

    // The world-space box around the shape (also while the collider is disabled).
    Bounds bounds() const;
    // The Rigidbody2D on the same object, if any.
    Rigidbody2D* attachedRigidbody() const;
    // True while physics knows the collider (enabled and active).
    bool IsInPhysics() const { return state != nullptr; }

    // The shape in world space, for the current transform.
    virtual void WorldShapes(ColliderShapeSink& sink) const = 0;

    void OnEnable() final;
    void OnDisable() final;
    void Reflect(Fields& f) override;

protected:
    // Subclasses call this when their shape changes.
    void ShapeChanged();
    // Local point (offset applied) to world, through the given local-to-world matrix: the x and
    // y rows of Matrix::Apply term for term (a shape is rebuilt at every move), z left out.
    Vector2 ToWorld(const Transform::Matrix& m, Vector2 local) const {
        const float x = local.x + localOffset.x, y = local.y + localOffset.y, z = 0.0f;
        return {m.m[0][0] * x + m.m[0][1] * y + m.m[0][2] * z + m.m[0][3],
                m.m[1][0] * x + m.m[1][1] * y + m.m[1][2] * z + m.m[1][3]};
    }

private:
    friend class PhysicsWorld;

    Vector2 localOffset;
    bool trigger = false;
    ColliderState* state = nullptr;  // owned by the world while the collider is in physics
    PhysicsHost* world = nullptr;
};

}  // namespace parapet
