#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace parapet {

class Enemy;
class HealthBarEnemyNew;
class Sprite;
class SpriteRenderer;

// A small icon over an enemy while it is frozen, poisoned or shocked, so the status reads by
// shape as well as by colour. Sits on the enemy's floating health bar; shown only while the
// player's "status icons" setting is on.
class SettingsEffectIcon final : public Component {
public:
    Ref<SpriteRenderer> icon;
    std::shared_ptr<Sprite> frozenIcon;
    std::shared_ptr<Sprite> poisonedIcon;
    std::shared_ptr<Sprite> shockedIcon;

    void LateUpdate() override;
    void Reflect(Fields& f) override;

private:
    Ref<Enemy> enemy;
    bool looked = false;
};

}  // namespace parapet
