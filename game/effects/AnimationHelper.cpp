/*
 * Looks up a clip's length, answering 0 for an animator that is null or not yet initialized.
 */
#include "game/effects/AnimationHelper.h"

#include "engine/anim/Animator.h"

namespace parapet {

float AnimationHelper::getAnimationLength(const Animator* animator, std::string_view animName) {
    if (!animator || !animator->isInitialized()) return 0.0f;
    return animator->GetClipLength(animName);
}

}  // namespace parapet
