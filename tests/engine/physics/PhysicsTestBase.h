/*
 * Builds physics scenes and advances time for the tests derived from it. Place creates an object,
 * sets its layer and position and then adds the collider, and Box and Circle go through it before
 * setting the size or radius. Tests move objects by their transforms and then call FixedSteps, so
 * the physics has run before they look at the result.
 */
#pragma once

#include <string_view>

#include "engine/core/GameObject.h"
#include "engine/core/LayerMask.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider2D.h"
#include "engine/physics/CircleCollider2D.h"
#include "engine/physics/EdgeCollider2D.h"
#include "engine/physics/Physics2D.h"
#include "engine/physics/PolygonCollider2D.h"
#include "engine/physics/Rigidbody2D.h"
#include "tests/support/EngineFixture.h"

namespace parapet::test {

// Builds small physics scenes: objects with one collider each, on a named layer.
class PhysicsTestBase : public EngineFixture {
protected:
    template <class C>
    C* Place(std::string_view name, Vector2 position, std::string_view layer = "Default") {
        GameObject* go = Create(name);
        go->layer = LayerMask::NameToLayer(layer);
        go->transform().SetPosition(position);
        return go->AddComponent<C>();
    }
    BoxCollider2D* Box(std::string_view name, Vector2 position, Vector2 size,
                       std::string_view layer = "Default") {
        auto* box = Place<BoxCollider2D>(name, position, layer);
        box->SetSize(size);
        return box;
    }
    CircleCollider2D* Circle(std::string_view name, Vector2 position, float radius,
                             std::string_view layer = "Default") {
        auto* circle = Place<CircleCollider2D>(name, position, layer);
        circle->SetRadius(radius);
        return circle;
    }
    // A hit that found nothing converts to false, so its collider is not followed and the name
    // becomes "-".
    static std::string NameOf(const RaycastHit2D& hit) {
        return hit ? hit.collider->gameObject().name() : std::string("-");
    }
    // Fixed steps are 0.02 s; headless frames 1/60 s.
    void FixedSteps(int steps) {
        // A frame is shorter than a fixed step, so some frames run none: five steps span 0.1 s, or
        // about six frames. Counting the engine's steps instead of frames keeps the number exact.
        const uint64_t target = engine().FixedStepCount() + static_cast<uint64_t>(steps);
        while (engine().FixedStepCount() < target) Step();
    }
};

}  // namespace parapet::test
