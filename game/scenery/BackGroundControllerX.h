#pragma once

#include <cstdint>
#include <span>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/data/Fields.h"

namespace parapet {

class SpriteRenderer;
class Transform;

// Scrolls up to three background layers for parallax by shifting their texture offsets: with
// the main camera's travel since start, or by themselves at a speed. Works in the fixed step or
// every frame, as `timeBase` says.
class BackGroundControllerX final : public Component {
public:
    enum class Follow { FixedStep = 0, EveryFrame = 1 };

    bool autoScrolling = false;
    float autoScrollingSpeed = 0.0f;
    Follow timeBase = Follow::FixedStep;
    Ref<SpriteRenderer> Background;
    Ref<SpriteRenderer> Midground;
    Ref<SpriteRenderer> Forceground;
    float speedBG = 0.0f;
    float speedMG = 0.0f;
    float speedFG = 0.0f;
    Ref<Transform> target;
    float startPosX = 0.0f;
    float x = 0.0f;

    void Awake() override;
    void Update() override;
    void FixedUpdate() override;
    void Reflect(Fields& f) override;

private:
    void FindCamera();
    void Scroll(float stepLength);
    // The low quality setting leaves the far layers (Background, Midground) out; read again
    // only when the saved settings changed.
    void FollowQuality();

    uint64_t settingsSeen = 0;
    bool farLayersOut = false;
};

std::span<const EnumName> EnumNames(BackGroundControllerX::Follow);

}  // namespace parapet
