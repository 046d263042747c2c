#pragma once

#include "engine/core/Color.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Vector3.h"

namespace parapet {

class SpriteRenderer;

// The floating bar an enemy makes for itself at start: it follows the body, shows the health left
// as the width of the bar, shows fully on every change and fades out a while later.
class HealthBarEnemyNew final : public Component {
public:
    Ref<Transform> healthBar;  // scaled in x to the fraction of health
    float showTime = 1.0f;     // fully visible this long after a change
    float hideSpeed = 0.5f;    // length of the fade-out
    Ref<SpriteRenderer> backgroundImage;
    Ref<SpriteRenderer> barImage;

    void Init(Transform* target, Vector3 offset);
    // `value` is current over maximum health; at or below 0 the bar goes away at once.
    void UpdateValue(float value);
    void HideBar();
    // The body the bar follows (its status icon reads the enemy there).
    Transform* Target() const { return target.Get(); }

    void Start() override;
    void Update() override;
    void Reflect(Fields& f) override;
    void Operations(OperationTable& ops) override;

private:
    void SetBarWidth(float x);

    Color oriBGImage;
    Color oriBarImage;
    Ref<Transform> target;
    Vector3 offset;
};

}  // namespace parapet
