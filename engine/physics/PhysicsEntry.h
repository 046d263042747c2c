#pragma once

namespace parapet {

class Collider2D;
class Rigidbody2D;

// Where colliders and bodies enter physics when they are enabled: the current engine's physics,
// which puts each into the world of its object's scene.
class PhysicsEntry {
public:
    virtual void Register(Collider2D& collider) = 0;
    virtual void Register(Rigidbody2D& body) = 0;

    // The entry of the current engine (nullptr before the engine installs physics).
    static PhysicsEntry* Current() { return current; }

protected:
    ~PhysicsEntry() = default;
    static inline PhysicsEntry* current = nullptr;
};

}  // namespace parapet
