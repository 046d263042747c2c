/*
 * Keeps the list of registered animators and advances those of one scene per call. An animator
 * stores its own slot number, so Remove needs no search and merely empties the slot, which keeps
 * the other numbers right while Animate is looping; the gaps are closed after the loop.
 */
#include "engine/anim/AnimationModule.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"

namespace parapet {

AnimationModule::AnimationModule() : previous(current) {
    // The initializer has already saved the former module in previous, so modules can nest and the
    // destructor hands the place back.
    current = this;
}

AnimationModule::~AnimationModule() {
    if (current == this) current = previous;
}

void AnimationModule::Add(Animator* a) {
    if (a->registryIndex >= 0) return;
    a->registryIndex = static_cast<int>(animators.size());
    animators.push_back(a);
}

void AnimationModule::Remove(Animator* a) {
    const int i = a->registryIndex;
    if (i < 0 || static_cast<size_t>(i) >= animators.size() || animators[i] != a) return;
    animators[i] = nullptr;
    a->registryIndex = -1;
    ++removed;
}

void AnimationModule::Compact() {
    size_t out = 0;
    for (Animator* a : animators) {
        if (!a) continue;
        a->registryIndex = static_cast<int>(out);
        // out never passes the slot being read, so packing in place loses nothing.
        animators[out++] = a;
    }
    animators.resize(out);
    removed = 0;
}

void AnimationModule::Animate(Scene& scene) {
    const float scaled = Time::deltaTime(), unscaled = Time::unscaledDeltaTime();
    // Index loop: events may enable animators (appended, they start next frame) or disable
    // them (their slots empty out).
    const size_t count = animators.size();
    for (size_t i = 0; i < count; ++i) {
        Animator* a = animators[i];
        if (!a || a->gameObject().scene() != &scene) continue;
        a->Advance(a->updateMode == AnimatorUpdateMode::UnscaledTime ? unscaled : scaled);
    }
    if (removed > 0) Compact();
}

}  // namespace parapet
