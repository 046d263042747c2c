/*
 * Keeps one PhysicsWorld per scene, made when the scene's first collider or body registers and
 * dropped when the scene unloads. Constructing a module makes it current for both queries and
 * registration; destroying it hands each role back to the previous holder.
 */
#include "engine/physics/PhysicsModule.h"

#include <algorithm>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody2D.h"

namespace parapet {

PhysicsModule::PhysicsModule()
    : defaultRaycastLayers(LayerMask::DefaultRaycastLayers()),
      previous(current),
      previousEntry(PhysicsEntry::current) {
    current = this;
    PhysicsEntry::current = this;
    Physics2D::gravity = {0.0f, -9.81f};
}

PhysicsModule::~PhysicsModule() {
    // The worlds go first, while this module is still current; their destructors unhook the
    // colliders and bodies left in them.
    sceneWorlds.clear();
    if (current == this) current = previous;
    if (PhysicsEntry::current == this) PhysicsEntry::current = previousEntry;
}

PhysicsWorld* PhysicsModule::WorldOf(const Scene& scene) const {
    for (const auto& w : sceneWorlds)
        if (&w->scene() == &scene) return w.get();
    return nullptr;
}

PhysicsWorld& PhysicsModule::WorldFor(Scene& scene) {
    if (PhysicsWorld* w = WorldOf(scene)) return *w;
    sceneWorlds.push_back(std::make_unique<PhysicsWorld>(scene));
    return *sceneWorlds.back();
}

void PhysicsModule::Register(Collider2D& collider) {
    if (Scene* s = collider.gameObject().scene()) WorldFor(*s).Add(collider);
}

void PhysicsModule::Register(Rigidbody2D& body) {
    if (Scene* s = body.gameObject().scene()) WorldFor(*s).Add(body);
}

void PhysicsModule::FixedStep(Scene& scene) {
    // WorldOf rather than WorldFor, so stepping a scene without physics creates no world.
    if (PhysicsWorld* w = WorldOf(scene)) w->Step(Time::fixedDeltaTime(), Physics2D::gravity);
}

void PhysicsModule::SceneUnloading(Scene& scene) {
    PhysicsWorld* w = WorldOf(scene);
    if (!w) return;
    w->ReleaseMovedObjects();  // kept across the load: on to their new scene
    // The release above may have added worlds to the list; w stays valid because the list holds
    // pointers.
    std::erase_if(sceneWorlds, [w](const auto& p) { return p.get() == w; });
}

}  // namespace parapet
