#pragma once

namespace parapet {

class Scene;

// A part of the engine that takes its turn in the frame (physics, animation, drawing, UI). The
// services define their modules against this; the Engine (engine/runtime) owns and runs them.
class EngineModule {
public:
    virtual ~EngineModule() = default;
    virtual void FixedStep(Scene&) {}  // after FixedUpdate and the fixed-step routines
    virtual void BeginUpdate() {}      // after Start, before Update (pointer events)
    virtual void Animate(Scene&) {}    // after Update and the due routines
    virtual void Render() {}           // after LateUpdate, in the order the modules were added
    virtual void Present() {}          // after every module has drawn (screenshots, flip)
    virtual void SceneUnloading(Scene&) {}
};

}  // namespace parapet
