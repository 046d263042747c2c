#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector2.h"
#include "engine/core/Vector3.h"

namespace parapet {

class Animator;
class Sprite;
class SpriteRenderer;

// A sprite-clip effect that lasts as long as one of its clips: each time its object is switched
// on it takes a random scale (and a random sprite, when given some) and deactivates the object
// after the length of `clipName`.
class AnimDisableAuto final : public Component {
public:
    Ref<Animator> anim;  // this object's animator when empty
    std::string clipName = "clipTrigger";
    Vector2 minScale{0.5f, 0.5f};
    Vector2 maxScale{1.0f, 1.0f};
    std::vector<std::shared_ptr<Sprite>> RandomSprite;
    Ref<SpriteRenderer> SpriteRandom;
    Vector3 oriSize;

    void Disable();

    void Awake() override;
    void OnEnable() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& table) override;
};

}  // namespace parapet
