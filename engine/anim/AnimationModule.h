#pragma once

#include <vector>

#include "engine/runtime/Engine.h"

namespace parapet {

class Animator;

// Advances every enabled animator once a frame, after Update and the due routines, with the
// frame's game time (or real time for animators set to it).
class AnimationModule final : public EngineModule {
public:
    static AnimationModule* Current();

    void Animate(Scene& scene) override;

    void Add(Animator* animator);
    void Remove(Animator* animator);
    size_t registered() const { return animators.size() - removed; }

private:
    void Compact();

    std::vector<Animator*> animators;
    size_t removed = 0;
};

}  // namespace parapet
