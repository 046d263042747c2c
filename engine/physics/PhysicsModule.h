#pragma once

#include <memory>
#include <vector>

#include "engine/core/EngineModule.h"
#include "engine/core/LayerMask.h"
#include "engine/physics/PhysicsEntry.h"

namespace parapet {

class Collider2D;
class PhysicsWorld;
class Rigidbody2D;
class Scene;

// Physics in the frame: one world per scene that uses physics, stepped at each fixed step
// (bodies, then triggers) and dropped with its scene.
class PhysicsModule final : public EngineModule, public PhysicsEntry {
public:
    PhysicsModule();
    ~PhysicsModule() override;

    // The module of the current engine (nullptr before the engine installs it).
    static PhysicsModule* Current() { return current; }

    void FixedStep(Scene& scene) override;
    void SceneUnloading(Scene& scene) override;

    PhysicsWorld* WorldOf(const Scene& scene) const;
    PhysicsWorld& WorldFor(Scene& scene);
    const std::vector<std::unique_ptr<PhysicsWorld>>& worlds() const { return sceneWorlds; }

    // Colliders and bodies enter the world of their object's scene.
    void Register(Collider2D& collider) override;
    void Register(Rigidbody2D& body) override;

    LayerMask defaultRaycastLayers;

private:
    static inline PhysicsModule* current = nullptr;
    std::vector<std::unique_ptr<PhysicsWorld>> sceneWorlds;
    PhysicsModule* previous = nullptr;
    PhysicsEntry* previousEntry = nullptr;
};

}  // namespace parapet
