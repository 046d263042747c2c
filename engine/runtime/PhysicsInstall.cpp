// The physics part's component types, asset loaders and frame modules.
#include <memory>

#include "engine/data/ComponentRegistry.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineParts.h"

namespace parapet {

// Registers the collider and rigidbody types under the names given here, then hands the engine a
// new PhysicsModule to own, which the frame loop calls in the order modules were added. The
// engine's constructor runs this while the component registry exists but scenes() does not.
void InstallPhysics(Engine& engine) {
    ComponentRegistry& registry = engine.components();
    registry.Register<BoxCollider2D>("BoxCollider2D");
    registry.Register<CircleCollider2D>("CircleCollider2D");
    registry.Register<PolygonCollider2D>("PolygonCollider2D");
    registry.Register<EdgeCollider2D>("EdgeCollider2D");
    registry.Register<Rigidbody2D>("Rigidbody2D");
    engine.AddModule(std::make_unique<PhysicsModule>());
}

}  // namespace parapet
