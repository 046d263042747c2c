/*
 * Gives an effect a fresh look on each activation and times its switch-off by a clip. Awake keeps
 * the original scale, OnEnable rolls the new one and schedules Disable.
 */
#include "game/effects/AnimDisableAuto.h"

#include "engine/anim/Animator.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Transform.h"
#include "engine/data/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/effects/AnimationHelper.h"

namespace parapet {

void AnimDisableAuto::Awake() {
    oriSize = transform().localScale();
}

void AnimDisableAuto::OnEnable() {
    if (!anim) anim = GetComponent<Animator>();
    CancelInvoke();
    // The earlier timer is cancelled first, or an object switched off and on again could be cut
    // short by it. Without an animator the length, and so the delay, is 0.
    Invoke("Disable", AnimationHelper::getAnimationLength(anim.Get(), clipName));
    const float x = Random::Range(minScale.x, maxScale.x);
    const float y = Random::Range(minScale.y, maxScale.y);
    // The rolled values replace the scale, not multiply it; only z comes from oriSize. As x and y
    // are rolled apart, 0.5 by 1.0 is possible.
    transform().SetLocalScale({x, y, oriSize.z});
    if (SpriteRandom && !RandomSprite.empty())
        SpriteRandom->SetSprite(RandomSprite[static_cast<size_t>(
            Random::Range(0, static_cast<int>(RandomSprite.size())))]);
}

void AnimDisableAuto::Disable() {
    gameObject().SetActive(false);
}

void AnimDisableAuto::Reflect(Fields& f) {
    f("anim", anim);
    f("clipName", clipName);
    f("minScale", minScale);
    f("maxScale", maxScale);
    f("RandomSprite", RandomSprite);
    f("SpriteRandom", SpriteRandom);
    f("oriSize", oriSize);
}

void AnimDisableAuto::Operations(OperationTable& table) {
    table.Add("Disable", [this] { Disable(); });
}

}  // namespace parapet
