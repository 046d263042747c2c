/*
 * Holds the settings of a rigid body and exchanges motion with its Box2D body while it has one.
 * Enabling registers it with the current PhysicsEntry, if any; disabling or destroying it removes
 * it from its world. Without a Box2D body, velocities and forces collect in pending fields and the
 * position comes from the transform. Setters store the value first, then pass it on through the
 * world's Refresh or straight to the body.
 */
#include "engine/physics/Rigidbody2D.h"

#include <box2d/box2d.h>

#include <algorithm>

#include "engine/core/Mathf.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsEntry.h"
#include "engine/physics/PhysicsHost.h"

namespace parapet {

namespace {
b2Vec2 ToB2(Vector2 v) {
    return {v.x, v.y};
}
}  // namespace

std::span<const EnumName> EnumNames(RigidbodyType2D) {
    // Static storage keeps the returned span valid after the call.
    static constexpr EnumName names[] = {{"Dynamic", 0}, {"Kinematic", 1}, {"Static", 2}};
    return names;
}

// Copies the settings only: world, body and the pending values are not taken over, so the copy
// never shares the original's Box2D body.
Rigidbody2D::Rigidbody2D(const Rigidbody2D& other)
    : Component(other),
      type(other.type),
      gravity(other.gravity),
      bodyMass(other.bodyMass),
      drag(other.drag),
      angularDrag(other.angularDrag),
      fixedRotation(other.fixedRotation) {}

Rigidbody2D::~Rigidbody2D() {
    if (world) world->Remove(*this);
}

void Rigidbody2D::SetBodyType(RigidbodyType2D value) {
    type = value;
    if (world) world->Refresh(*this);
}

void Rigidbody2D::SetIsKinematic(bool value) {
    SetBodyType(value ? RigidbodyType2D::Kinematic : RigidbodyType2D::Dynamic);
}

void Rigidbody2D::SetGravityScale(float value) {
    gravity = value;
    if (body) body->SetGravityScale(value);
}

void Rigidbody2D::SetMass(float value) {
    // Zero or less is stored as 0.0001, since AddForce divides by the mass.
    bodyMass = std::max(value, 1e-4f);
    if (world) world->Refresh(*this);
}

void Rigidbody2D::SetFreezeRotation(bool value) {
    fixedRotation = value;
    if (world) world->Refresh(*this);
}

Vector2 Rigidbody2D::velocity() const {
    if (!body) return pendingVelocity;
    const b2Vec2 v = body->GetLinearVelocity();
    return {v.x, v.y};
}

void Rigidbody2D::SetVelocity(Vector2 value) {
    if (body)
        body->SetLinearVelocity(ToB2(value));
    else
        pendingVelocity = value;
}

float Rigidbody2D::angularVelocity() const {
    // Box2D uses radians per second, while callers and the pending field use degrees: a body
    // turning at about 3.14 reads as 180.
    return body ? body->GetAngularVelocity() * Mathf::Rad2Deg : pendingAngularVelocity;
}

void Rigidbody2D::SetAngularVelocity(float degreesPerSecond) {
    if (body)
        body->SetAngularVelocity(degreesPerSecond * Mathf::Deg2Rad);
    else
        pendingAngularVelocity = degreesPerSecond;
}

Vector2 Rigidbody2D::position() const {
    if (!body) return transform().position();
    const b2Vec2 p = body->GetPosition();
    return {p.x, p.y};
}

void Rigidbody2D::AddForce(Vector2 force, ForceMode2D mode) {
    if (mode == ForceMode2D::Impulse) {
        // Without a body, the impulse becomes a velocity change at once: (6, 0) on a mass of 2
        // adds (3, 0). Types other than Dynamic ignore it then. With a body, the true argument
        // wakes it if it sleeps.
        if (body)
            body->ApplyLinearImpulseToCenter(ToB2(force), true);
        else if (type == RigidbodyType2D::Dynamic)
            pendingVelocity += force / bodyMass;
        return;
    }
    // Forces given while there is no body are summed, so a later call does not replace an earlier
    // one.
    if (body)
        body->ApplyForceToCenter(ToB2(force), true);
    else
        pendingForce += force;
}

void Rigidbody2D::AddTorque(float torque, ForceMode2D mode) {
    if (mode == ForceMode2D::Impulse) {
        if (body) body->ApplyAngularImpulse(torque, true);
        return;  // an inactive body has no inertia yet to turn an impulse into a spin
    }
    if (body)
        body->ApplyTorque(torque, true);
    else
        pendingTorque += torque;
}

void Rigidbody2D::OnEnable() {
    if (PhysicsEntry* entry = PhysicsEntry::Current()) entry->Register(*this);
}

void Rigidbody2D::OnDisable() {
    if (world) world->Remove(*this);
}

void Rigidbody2D::Reflect(Fields& f) {
    f("bodyType", type);
    f("gravityScale", gravity);
    f("mass", bodyMass);
    f("drag", drag);
    f("angularDrag", angularDrag);
    f("freezeRotation", fixedRotation);
}

}  // namespace parapet
