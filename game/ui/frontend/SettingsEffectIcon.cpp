/*
 * Finds the enemy through the health bar above it in the hierarchy, then on each late update
 * matches the icon to that enemy's current effect. Renderer and sprite are touched only when they
 * differ from what is wanted.
 */
#include "game/ui/frontend/SettingsEffectIcon.h"

#include "engine/core/GameObject.h"
#include "engine/data/Fields.h"
#include "engine/render/Sprite.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/Enemy.h"
#include "game/enemies/HealthBarEnemyNew.h"
#include "game/ui/frontend/SettingsValues.h"

namespace parapet {

void SettingsEffectIcon::LateUpdate() {
    SpriteRenderer* renderer = icon.Get();
    if (!renderer) return;
    // Repeated until the bar has a target, then never again. If that target carries no Enemy, the
    // icon stays hidden.
    if (!looked) {
        // The bar is given its body when the enemy starts; look once it has one.
        const HealthBarEnemyNew* bar = gameObject().GetComponentInParent<HealthBarEnemyNew>();
        if (Transform* target = bar ? bar->Target() : nullptr) {
            enemy = target->gameObject().GetComponent<Enemy>();
            looked = true;
        }
    }
    const Enemy* e = enemy.Get();
    const std::shared_ptr<Sprite>* wanted = nullptr;
    // The setting is read each time, so switching it off hides icons already showing.
    if (e && SettingsValues::Current().statusIcons) {
        switch (e->enemyEffect) {
            case ENEMYEFFECT::FREEZE:
                wanted = &frozenIcon;
                break;
            case ENEMYEFFECT::POISON:
                wanted = &poisonedIcon;
                break;
            case ENEMYEFFECT::SHOKING:
                wanted = &shockedIcon;
                break;
            default:
                break;
        }
    }
    // Hidden when no status applies, and also when the status has no sprite set.
    if (!wanted || !*wanted) {
        if (renderer->enabled()) renderer->SetEnabled(false);
        return;
    }
    if (renderer->sprite != *wanted) renderer->SetSprite(*wanted);
    if (!renderer->enabled()) renderer->SetEnabled(true);
}

void SettingsEffectIcon::Reflect(Fields& f) {
    f("icon", icon);
    f("frozenIcon", frozenIcon);
    f("poisonedIcon", poisonedIcon);
    f("shockedIcon", shockedIcon);
}

}  // namespace parapet
