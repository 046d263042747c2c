#pragma once

namespace parapet {

class Collider2D;
class Rigidbody2D;

// The side of a physics world that its colliders and bodies talk to. They know the world only
// through this, so the world may know them without the two including each other.
class PhysicsHost {
public:
    // The collider's shape or trigger flag changed.
    virtual void Refresh(Collider2D& collider) = 0;
    // Sends trigger exits for the collider's contacts unless told not to (a collider in its
    // destructor can no longer be handed to anyone).
    virtual void Remove(Collider2D& collider, bool sendExits = true) = 0;
    // Body settings changed (type, mass, gravity scale, rotation lock).
    virtual void Refresh(Rigidbody2D& body) = 0;
    virtual void Remove(Rigidbody2D& body) = 0;

protected:
    ~PhysicsHost() = default;
};

}  // namespace parapet
