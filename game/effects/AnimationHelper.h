#pragma once

#include <string_view>

namespace parapet {

class Animator;

// Clip lengths by name, for effects that last as long as a clip and for units' death timing.
class AnimationHelper {
public:
    // The length in seconds of the first clip named exactly `animName` among the animator's
    // controller's clips; 0 when the animator is missing, has no controller or no such clip.
    static float getAnimationLength(const Animator* animator, std::string_view animName);
};

}  // namespace parapet
