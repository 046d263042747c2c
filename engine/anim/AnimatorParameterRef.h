#pragma once

#include <string_view>

namespace parapet {

class AnimatorController;

// An animator parameter set every frame: its place is found by name once and kept while the
// animator plays the same controller (Animator::SetFloat / SetBool take it; they equal the calls
// by name). Small on purpose, so components that keep one need not include the animator.
struct AnimatorParameterRef {
    explicit AnimatorParameterRef(std::string_view parameterName) : name(parameterName) {}
    std::string_view name;  // a literal: it must outlive the ref
    const AnimatorController* controller = nullptr;
    int index = -1;
};

}  // namespace parapet
