#pragma once

#include <span>

#include "engine/core/Component.h"
#include "engine/core/Vector2.h"
#include "engine/data/Fields.h"

class b2Body;

namespace parapet {

class PhysicsHost;
class PhysicsWorld;
struct BodyState;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
std::span<const EnumName> EnumNames(RigidbodyType2D);

enum class ForceMode2D { Force = 0, Impulse = 1 };

// A body simulated by the physics world: dynamic bodies fall under gravity and take forces,
// kinematic ones move only by their velocity, static ones stay. The object's transform follows
// the body after each fixed step; moving the transform from code moves the body. The colliders
// of the same object are its shapes; its mass is `mass` whatever their size.
// Angles are degrees and angular velocity degrees per second, as on the transform.
class Rigidbody2D final : public Component {
public:
    Rigidbody2D() = default;
    Rigidbody2D(const Rigidbody2D& other);
    ~Rigidbody2D() override;

    RigidbodyType2D bodyType() const { return type; }
    void SetBodyType(RigidbodyType2D value);
    bool isKinematic() const { return type == RigidbodyType2D::Kinematic; }
    // On: kinematic; off: dynamic.
    void SetIsKinematic(bool value);

    float gravityScale() const { return gravity; }
    void SetGravityScale(float value);
    float mass() const { return bodyMass; }
    void SetMass(float value);
    bool freezeRotation() const { return fixedRotation; }
    void SetFreezeRotation(bool value);

    Vector2 velocity() const;
    void SetVelocity(Vector2 value);
    float angularVelocity() const;
    void SetAngularVelocity(float degreesPerSecond);
    Vector2 position() const;

    // A force acts for the next fixed step only; an impulse changes the velocity at once.
    void AddForce(Vector2 force, ForceMode2D mode = ForceMode2D::Force);
    void AddTorque(float torque, ForceMode2D mode = ForceMode2D::Force);

    void OnEnable() override;
    void OnDisable() override;
    void Reflect(Fields& f) override;

private:
    friend class PhysicsWorld;

    RigidbodyType2D type = RigidbodyType2D::Dynamic;
    float gravity = 1.0f;
    float bodyMass = 1.0f;
    float drag = 0.0f;
    float angularDrag = 0.05f;
    bool fixedRotation = false;
    // Kept here while the object is inactive and handed to the body when it enters the world.
    Vector2 pendingVelocity;
    float pendingAngularVelocity = 0.0f;  // degrees per second
    Vector2 pendingForce;
    float pendingTorque = 0.0f;

    b2Body* body = nullptr;
    BodyState* state = nullptr;
    PhysicsHost* world = nullptr;
};

}  // namespace parapet
