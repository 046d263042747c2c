// The component types of this folder, by the names scene data uses.
#include "engine/data/ComponentRegistry.h"
#include "game/GameComponents.h"
#include "game/scenery/BackGroundControllerX.h"
#include "game/scenery/BezierCollider2D.h"
#include "game/scenery/CameraController.h"
#include "game/scenery/FixedCamera.h"
#include "game/scenery/RotateAround.h"
#include "game/scenery/SimpleMover.h"
#include "game/scenery/WorldBackdrop.h"

namespace parapet {

// Enters each scenery component in the registry under a string equal to its class name. The string
// is separate from the class, so renaming a class must leave it as it is for scene data to find
// the type. WorldLook and MMFade are no components and have no entry.
void RegisterSceneryComponents(ComponentRegistry& registry) {
    registry.Register<FixedCamera>("FixedCamera");
    registry.Register<CameraController>("CameraController");
    registry.Register<BackGroundControllerX>("BackGroundControllerX");
    registry.Register<RotateAround>("RotateAround");
    registry.Register<BezierCollider2D>("BezierCollider2D");
    registry.Register<SimpleMover>("SimpleMover");
    registry.Register<WorldBackdrop>("WorldBackdrop");
}

}  // namespace parapet
