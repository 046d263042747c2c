#pragma once

#include <cstddef>
#include <vector>

#include "engine/core/EngineModule.h"

namespace parapet {

class Animator;

// Advances every enabled animator once a frame, after Update and the due routines, with the
// frame's game time (or real time for animators set to it).
class AnimationModule final : public EngineModule {
public:
    AnimationModule();
    ~AnimationModule() override;

    // The module of the current engine (nullptr without one).
    static AnimationModule* Current() { return current; }

    void Animate(Scene& scene) override;

    void Add(Animator* animator);
    void Remove(Animator* animator);
    size_t registered() const { return animators.size() - removed; }

private:
    void Compact();

    static inline AnimationModule* current = nullptr;
    AnimationModule* previous = nullptr;

    std::vector<Animator*> animators;
    size_t removed = 0;
};

}  // namespace parapet
